// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/audio.h"

#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "scenario/errors.h"
#include "test_media.h"

namespace vkr {
namespace {

using test::Ear;
using test::MediaFolder;
using test::midiSong;
using ::testing::Combine;
using ::testing::HasSubstr;
using ::testing::Values;

// Checks the music and sound players by listening to what they really put out. Each test writes a
// short medium into a MediaFolder, opens it in a player made on an AudioOutput, and asks an Ear
// for the loudest sample heard over a stretch of time. Listening also lets that time pass, so
// several calls throw the result away and merely wait. Loud and quiet tones are told apart by
// level, which shows which medium is playing, whether it repeats and whether it has stopped.
constexpr double kToneSeconds = 0.05;
constexpr int kLoud = 12000;
constexpr int kQuiet = 2000;
// Above this something is playing. It lies well under kQuiet, so a quiet tone still counts as
// heard.
constexpr int kAudible = 500;
// The longest wait for a sound, which is decoded in the background before it can be heard.
constexpr double kSoundReadyWithin = 1.0;

// The name and the device type must be set before open(), which acts on them. A MediaError passes
// through and fails the test.
void open(MediaPlayer& player, const std::filesystem::path& file,
          DeviceType type = DeviceType::Automatic) {
    player.setFileName(file);
    player.setDeviceType(type);
    player.open();
}

class AudioTest : public ::testing::Test {
  protected:
    // Declared first and so destroyed last: players made in a test's body, or held by a derived
    // fixture, are gone before their output is.
    AudioOutput output;
    Ear ear;
    MediaFolder folder;
};

// A short medium of each format, as music or as a sound.
struct Medium {
    std::string label;
    std::string name;
    // The tests measure their waits in multiples of this length, so it has to match what writeTo()
    // writes.
    double seconds;
    DeviceType type;
    int tracks = 1;

    // The name's ending chooses the writer: a length of 0.1 becomes a song of 100 milliseconds,
    // and other names get a loud tone.
    std::filesystem::path writeTo(const MediaFolder& folder) const {
        if (!name.ends_with(".mid")) return folder.writeTone(name, seconds, kLoud);
        const int milliseconds = static_cast<int>(seconds * 1000);
        return folder.writeBytes(name, tracks == 1 ? midiSong(1, milliseconds)
                                                   : test::midiSongOfTracks(tracks, milliseconds));
    }
};

const Medium kWav{"wav", "tone.wav", kToneSeconds, DeviceType::Automatic};
const Medium kOgg{"ogg", "tone.ogg", kToneSeconds, DeviceType::Automatic};
const Medium kMp3{"mp3", "tone.mp3", kToneSeconds, DeviceType::Automatic};
// One note: six lengths on, a play that did not repeat has gone quiet, tail and all.
const Medium kMidi{"midi_sequencer", "tune.mid", 0.1, DeviceType::MidiSequencer};
// Past FluidSynth's own MIDI player, which retried such a song without end at its end.
const Medium kMidiOfManyTracks{"midi_of_300_tracks", "tracks.mid", 0.1, DeviceType::Automatic, 300};

std::string labelOf(const ::testing::TestParamInfo<Medium>& info) {
    // GoogleTest makes this part of the test's name, so a label may hold only letters, digits and
    // underscores.
    return info.param.label;
}

class MusicFormatTest : public AudioTest, public ::testing::WithParamInterface<Medium> {};

TEST_P(MusicFormatTest, RepeatingMusicStillPlaysLongAfterItsLength) {
    const Medium& medium = GetParam();
    auto music = makeMusicPlayer(output);
    open(*music, medium.writeTo(folder), medium.type);
    music->play(true);
    // Waits out six lengths, 0.3 seconds for a tone of 0.05, so that only a repeating play can
    // still be heard in the next two.
    ear.loudestIn(6 * medium.seconds);
    EXPECT_GT(ear.loudestIn(2 * medium.seconds), kAudible);
}

INSTANTIATE_TEST_SUITE_P(Formats, MusicFormatTest,
                         Values(kWav, kOgg, kMp3, kMidi, kMidiOfManyTracks), labelOf);

class SoundFormatTest : public AudioTest, public ::testing::WithParamInterface<Medium> {};

TEST_P(SoundFormatTest, ASoundPlaysOnceOverTheMusic) {
    const Medium& medium = GetParam();
    auto music = makeMusicPlayer(output);
    open(*music, folder.writeTone("music.wav", kToneSeconds, kQuiet));
    music->play(true);
    auto sound = makeSoundPlayer(output);
    open(*sound, medium.writeTo(folder), medium.type);
    sound->play(false);
    // This is 3000, between the music's 2000 and the sound's 12000: above it the sound is playing,
    // below it the music is alone.
    const int louderThanTheMusic = 3 * kQuiet / 2;
    // The sound is decoded first, in the background.
    ASSERT_TRUE(ear.hearsLouderThan(louderThanTheMusic, kSoundReadyWithin));
    // Time for the sound to end; what is heard after it must be the music and nothing louder. A
    // sound that repeated would pass 3000 again, and music cut off by the sound would fall below
    // kAudible.
    ear.loudestIn(4 * medium.seconds);
    const int afterTheSound = ear.loudestIn(2 * medium.seconds);
    EXPECT_GT(afterTheSound, kAudible);
    EXPECT_LT(afterTheSound, louderThanTheMusic);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundFormatTest, Values(kWav, kOgg, kMp3, kMidi), labelOf);

TEST_F(AudioTest, AMidiSoundIsAsLoudAsTheSameMidiMusic) {
    const auto tune = folder.writeBytes("tune.mid", midiSong(1, 100));
    auto music = makeMusicPlayer(output);
    open(*music, tune);
    music->play(false);
    // The whole note, and the time a sound takes to be ready.
    const double wholeNote = kSoundReadyWithin + 0.5;
    const int asMusic = ear.loudestIn(wholeNote);
    // Silences the music, so that the next measurement hears the sound alone.
    music->rewind();
    auto sound = makeSoundPlayer(output);
    open(*sound, tune);
    sound->play(false);
    // The two peaks may differ by a quarter: with music at 8000, the sound may lie between 6000
    // and 10000.
    EXPECT_NEAR(ear.loudestIn(wholeNote), asMusic, asMusic / 4);
}

enum class Kind { Music, Sound };

std::unique_ptr<MediaPlayer> makePlayer(Kind kind, AudioOutput& output) {
    return kind == Kind::Music ? makeMusicPlayer(output) : makeSoundPlayer(output);
}

std::string kindName(Kind kind) {
    return kind == Kind::Music ? "music" : "sound";
}

class PlayerTest : public AudioTest, public ::testing::WithParamInterface<Kind> {
  protected:
    // The base fixture is built before this member, so the output already exists when the player
    // is made on it.
    std::unique_ptr<MediaPlayer> player = makePlayer(GetParam(), output);
};

TEST_P(PlayerTest, StopSilencesARepeatingPlayUntilItPlaysAgain) {
    open(*player, folder.writeTone("tone.wav", kToneSeconds, kLoud));
    player->play(true);
    EXPECT_GT(ear.loudestIn(2 * kToneSeconds), kAudible);
    player->stop();
    // Four lengths of exact silence: a play that still repeated would have come round several
    // times.
    EXPECT_EQ(ear.loudestIn(4 * kToneSeconds), 0);
    // Playing again needs no second open(), since stop() leaves the file open.
    player->play(true);
    EXPECT_GT(ear.loudestIn(2 * kToneSeconds), kAudible);
    // A rewind silences a repeating play just as a stop does.
    player->rewind();
    EXPECT_EQ(ear.loudestIn(4 * kToneSeconds), 0);
}

TEST_P(PlayerTest, AStopRightAfterThePlayKeepsItSilent) {
    // A sound is still being decoded when it is stopped.
    open(*player, folder.writeTone("tone.wav", 10, kLoud));
    // The tone lasts ten seconds, so silence cannot come from its having ended. A decoding that
    // finishes after the stop must not start the sound either.
    player->play(false);
    player->stop();
    EXPECT_EQ(ear.loudestIn(0.3), 0);
}

TEST_P(PlayerTest, ASecondOpenEndsTheFirstFileForGood) {
    open(*player, folder.writeTone("first.wav", kToneSeconds, kLoud));
    player->play(true);
    // No stop comes before the second open, so open() itself has to end the repeating first file.
    open(*player, folder.writeTone("second.wav", kToneSeconds, kQuiet));
    player->play(false);
    const int secondFile = ear.loudestIn(kToneSeconds);
    EXPECT_GT(secondFile, kAudible);
    // The limit is 6000, between the quiet second tone and the loud first one, so it fails if the
    // first is still heard.
    EXPECT_LT(secondFile, kLoud / 2);
    ear.loudestIn(4 * kToneSeconds);
    // The second file plays once and has ended by now; any level here would mean that one of the
    // two goes on.
    EXPECT_EQ(ear.loudestIn(4 * kToneSeconds), 0);
}

TEST_P(PlayerTest, ANeverOpenedPlayerIgnoresStopRewindAndPlay) {
    EXPECT_NO_THROW(player->stop());
    EXPECT_NO_THROW(player->rewind());
    EXPECT_NO_THROW(player->play(true));
    EXPECT_FALSE(player->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Players, PlayerTest, Values(Kind::Music, Kind::Sound),
                         [](const auto& info) { return kindName(info.param); });

// Files that exist, or not, but that no player can play.
struct Unplayable {
    std::string label;
    // Writes the file, or merely names it for the missing one, once the test's own folder exists.
    std::function<std::filesystem::path(const MediaFolder&)> writeTo;
    DeviceType type = DeviceType::Automatic;
};

// The last entry is a good tone that is refused only because the device type asks for a MIDI
// sequencer.
const Unplayable kUnplayable[] = {
    {"missing", [](const MediaFolder& folder) { return folder.path("missing.wav"); }},
    {"empty", [](const MediaFolder& folder) { return folder.writeBytes("empty.wav", ""); }},
    {"text",
     [](const MediaFolder& folder) {
         return folder.writeBytes("text.wav", std::string(100, 'x') + " no sound in here");
     }},
    {"cut_midi",
     [](const MediaFolder& folder) {
         // Only the first 30 bytes are kept, so the file begins as MIDI and then breaks off.
         return folder.writeBytes("cut.mid", midiSong(4, 100).substr(0, 30));
     }},
    {"midi_of_no_length",
     [](const MediaFolder& folder) { return folder.writeBytes("empty.mid", midiSong(0, 0)); }},
    {"wave_for_the_sequencer",
     [](const MediaFolder& folder) { return folder.writeTone("tone.wav", kToneSeconds, kLoud); },
     DeviceType::MidiSequencer},
};

class UnplayableTest : public AudioTest,
                       public ::testing::WithParamInterface<std::tuple<Kind, Unplayable>> {};

TEST_P(UnplayableTest, OpenThrowsAMediaErrorNamingTheFile) {
    const auto& [kind, unplayable] = GetParam();
    auto player = makePlayer(kind, output);
    const std::filesystem::path file = unplayable.writeTo(folder);
    player->setFileName(file);
    player->setDeviceType(unplayable.type);
    try {
        player->open();
        // Records the failure without throwing, so the check after the try block still runs.
        ADD_FAILURE() << "opened";
    } catch (const MediaError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Не удалось"));
        // The message must hold the path, so that the player can tell which file was meant.
        EXPECT_THAT(error.what(), HasSubstr(file.string()));
    }
    EXPECT_FALSE(player->isOpen());
}

// A file past the program's limit is refused before it is read: a sparse one takes no room
// on the disk but would fill the memory.
TEST_P(PlayerTest, AFileLargerThanTheLimitIsRefusedUnread) {
    const std::filesystem::path file = folder.writeTone("sparse.wav", kToneSeconds, kLoud);
    // One byte past the limit: 256 shifted by 20 is 268435456, so the file has 268435457 bytes.
    // The start is still a valid tone, which leaves the size as the reason for refusal.
    std::filesystem::resize_file(file, (std::uintmax_t(256) << 20) + 1);
    // Hides the fixture's player of the same name; the test uses this one.
    auto player = makePlayer(GetParam(), output);
    player->setFileName(file);
    try {
        player->open();
        ADD_FAILURE() << "opened";
    } catch (const MediaError& error) {
        EXPECT_EQ(std::string(error.what()), "Не удалось воспроизвести файл \"" + file.string() +
                                                 "\": файл слишком велик: больше 256 МБ.");
    }
    EXPECT_FALSE(player->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableTest,
                         Combine(Values(Kind::Music, Kind::Sound),
                                 ::testing::ValuesIn(kUnplayable)),
                         [](const auto& info) {
                             // Joins both parameters into names such as "music_missing". Two kinds
                             // and six files give twelve tests.
                             return kindName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).label;
                         });

TEST_F(AudioTest, MidiIsSynthesisedByFluidSynthAlone) {
    // Given a configuration, SDL_mixer's Timidity would be ready to take MIDI over.
    Mix_SetTimidityCfg(folder.writeBytes("timidity.cfg", "").c_str());
    auto music = makeMusicPlayer(output);
    open(*music, folder.writeBytes("tune.mid", midiSong(1, 100)));
    music->play(false);
    EXPECT_GT(ear.loudestIn(0.1), kAudible);
    EXPECT_FALSE(Mix_HasMusicDecoder("TIMIDITY"));
    EXPECT_FALSE(Mix_HasMusicDecoder("FLUIDSYNTH"));
    // The setting holds for the whole process, so it is taken back for the tests that follow.
    Mix_SetTimidityCfg(nullptr);
}

// Sets an environment variable for one scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The value is copied, because setenv may make the pointer from getenv invalid. Without an
        // old value old_ stays unset.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            // A variable that did not exist is removed again, which is not the same as leaving it
            // empty.
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    // The pointer alone is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AudioOutputTest, WithoutAUsableDeviceItPlaysOnSilently) {
    // Stands before the output, so the driver is already named when the output is made, and is put
    // back only after the output is gone.
    ScopedVariable driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioOutput output;
    EXPECT_TRUE(output.silent());
    Ear ear;
    MediaFolder folder;
    auto music = makeMusicPlayer(output);
    open(*music, folder.writeTone("tone.wav", kToneSeconds, kLoud));
    music->play(true);
    // Silent means that no device plays it: the music must still be mixed, and the Ear still hears
    // it.
    EXPECT_GT(ear.loudestIn(2 * kToneSeconds), kAudible);
}

}  // namespace
}  // namespace vkr
