// SPDX-License-Identifier: GPL-2.0-or-later
// The checks a music or sound file passes before any decoder or synthesiser sees it, and the
// MIDI reader behind them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <variant>

#include "audio/audio.h"
#include "audio/midi_song.h"
#include "test_media.h"

namespace vkr {
namespace {

using test::MediaFolder;
using ::testing::HasSubstr;

// Runs two tables of files through the audio code. Each Check row writes a file into a fresh
// folder and asks problemPlaying whether it may play as music or as a sound, expecting no problem
// or a message ending in the row's refusal. Each Reading row hands MIDI bytes straight to
// readMidiSong and expects a length with an event count, or a MidiFault. Every row becomes a gtest
// case named by its label, so labels must be unique within a table and hold only letters, digits
// and underscores.
constexpr std::uint32_t kMegabyte = 1 << 20;

// Cuts the bytes or pads them with zeros to exactly `size`. The row past the size limit grows a
// one-note song to 16 * 1048576 + 1 = 16777217 bytes, with the well-formed song still at the
// front.
std::string withSize(const std::string& bytes, std::uintmax_t size) {
    std::string sized = bytes;
    sized.resize(size);
    return sized;
}

// A file as music or as a sound, and the end of the message that refuses it (none: it plays).
struct Check {
    std::string label;
    // For a file written by libsndfile the extension also picks the format, so the Ogg row needs
    // `.ogg`.
    std::string name;
    // Runs inside the test rather than while the table is built, so a row costs no file and no
    // million-note string until its turn comes.
    std::function<void(const std::filesystem::path&)> write;
    MediaUse use;
    std::string refusal;
};

// Turns a maker of bytes into a writer of files. `make` is captured by value because the returned
// function outlives this call.
std::function<void(const std::filesystem::path&)> bytes(std::function<std::string()> make) {
    return [make](const std::filesystem::path& file) {
        std::ofstream(file, std::ios::binary) << make();
    };
}

// This and kRateOfOne must stay above kChecks: dynamic initialisation within one file follows the
// order of definition, and the rows copy these strings.
const std::string kTooLongASound = "звук слишком длинный: больше 10 минут.";
const std::string kRateOfOne = "частота дискретизации 1 Гц, а допустимо от 8000 до 384000 Гц.";

// Several rows differ only in a limit or a use: 1024 tracks play and 1025 do not, and eleven
// minutes pass as music but not as a sound. The sparse wave's 11 * 60 * 44100 + 44 bytes are
// eleven minutes at one byte a sample, plus the header.
const Check kChecks[] = {
    {"tracks_at_the_limit", "t.mid", bytes([] { return test::midiSongOfTracks(1024, 100); }),
     MediaUse::Music, ""},
    {"tracks_past_the_limit", "t.mid", bytes([] { return test::midiSongOfTracks(1025, 100); }),
     MediaUse::Music, "слишком много дорожек: больше 1024."},
    {"tracks_announced_past_the_limit", "t.mid",
     bytes([] { return test::midiSongAnnouncingTracks(65535); }), MediaUse::Sound,
     "слишком много дорожек: больше 1024."},
    {"events_past_the_limit", "e.mid", bytes([] { return test::midiChord(1'000'000); }),
     MediaUse::Music, "слишком много событий: больше 1000000."},
    {"slowest_tempo_as_music", "s.mid", bytes(test::slowestMidiSong), MediaUse::Music,
     "музыка слишком длинная: больше 3 часов."},
    {"slowest_tempo_as_a_sound", "s.mid", bytes(test::slowestMidiSong), MediaUse::Sound,
     kTooLongASound},
    {"eleven_minutes_of_midi_as_music", "m.mid", bytes([] { return test::midiSong(660, 1000); }),
     MediaUse::Music, ""},
    {"eleven_minutes_of_midi_as_a_sound", "m.mid", bytes([] { return test::midiSong(660, 1000); }),
     MediaUse::Sound, kTooLongASound},
    {"tempo_of_zero", "z.mid", bytes([] {
         // A tempo event of zero microseconds a quarter note, then the end of the track. The
         // braced list keeps the zero bytes, at which a plain string literal would be cut short.
         return test::midiTrack({0, char(0xFF), 0x51, 3, 0, 0, 0, 0, char(0xFF), 0x2F, 0});
     }),
     MediaUse::Music, "это не MIDI-файл, который можно сыграть."},
    {"midi_past_its_size_limit", "big.mid",
     bytes([] { return withSize(test::midiSong(1, 100), 16 * kMegabyte + 1); }), MediaUse::Music,
     "файл слишком велик: больше 16 МБ."},
    {"wave_of_one_hertz", "r.wav",
     bytes([] { return test::waveHeader(1, 1, 16, 800) + std::string(800, 'x'); }), MediaUse::Music,
     kRateOfOne},
    {"ogg_of_one_hertz", "r.ogg", [](const auto& file) { test::writeOggDeclaring(file, 1); },
     MediaUse::Sound, kRateOfOne},
    {"wave_of_nine_channels", "c.wav",
     bytes([] { return test::waveHeader(44100, 9, 16, 1800) + std::string(1800, 'x'); }),
     MediaUse::Sound, "число каналов 9, а допустимо не больше 8."},
    {"eleven_minutes_of_wave_as_music", "l.wav",
     [](const auto& file) { test::writeSparseEightBitWave(file, 11 * 60 * 44100 + 44); },
     MediaUse::Music, ""},
    {"eleven_minutes_of_wave_as_a_sound", "l.wav",
     [](const auto& file) { test::writeSparseEightBitWave(file, 11 * 60 * 44100 + 44); },
     MediaUse::Sound, kTooLongASound},
    // SDL_mixer would allocate the list's declared 4 GB before reading it.
    {"wave_whose_list_runs_past_its_end", "list.wav", bytes([] {
         return test::waveHeader(8000, 1, 8, 8000).insert(36, "LIST\xF0\xFF\xFF\xFFINFO") +
                std::string(8000, 'x');
     }),
     MediaUse::Music, "файл повреждён: заголовок выходит за конец файла."},
    {"wave_declaring_four_gigabytes", "g.wav", bytes([] {
         // Both sizes say 0xFFFFFFFF while 8000 bytes follow. At 176400 bytes a second the
         // declared data would last over six hours, so passing as a sound means the length is not
         // taken from the declared size alone.
         return test::waveHeader(44100, 2, 16, 0xFFFFFFFF, 0xFFFFFFFF) + std::string(8000, 'x');
     }),
     MediaUse::Sound, ""},
};

class CheckTest : public ::testing::TestWithParam<Check> {
  protected:
    // gtest builds a new fixture for each row. Members are destroyed in reverse order, so the
    // folder is removed before the output goes.
    AudioOutput output;
    MediaFolder folder;
};

TEST_P(CheckTest, PlaysOrIsRefusedSayingWhy) {
    const Check& check = GetParam();
    const std::filesystem::path file = folder.path(check.name);
    check.write(file);
    const std::optional<std::string> problem =
        problemPlaying(file, check.use, DeviceType::Automatic);
    if (check.refusal.empty()) {
        EXPECT_EQ(problem, std::nullopt);
    } else {
        // The whole message is compared, path included, so a row's refusal has to match the ending
        // down to its full stop.
        EXPECT_EQ(problem,
                  "Не удалось воспроизвести файл \"" + file.string() + "\": " + check.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CheckTest, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return info.param.label; });

// A MIDI file and the length of the song read from it, or the fault that refuses it.
struct Reading {
    std::string label;
    std::string bytes;
    // Seconds for a song that should be read, a MidiFault for one that should not. The alternative
    // held decides which branch of the test runs.
    std::variant<double, MidiFault> expected;
    // Stays 0 in the rows that expect a fault, where it is not compared.
    std::size_t events = 0;
};

std::string withTempoTrack(const std::string& song, const std::string& tempoTrack) {
    // The header's format and track count say two tracks; the tempo track goes first.
    std::string twoTracks = song.substr(0, 8) + std::string{0, 1, 0, 2} + song.substr(12, 2) +
                            "MTrk" + std::string{0, 0, 0, char(tempoTrack.size())} + tempoTrack +
                            song.substr(14);
    // The offsets rely on the 14-byte header midiTrack writes: tag and length in bytes 0 to 7,
    // format and track count in 8 to 11, ticks a quarter note in 12 and 13. The tempo track's
    // length goes into a single byte, so the track must stay under 256 bytes.
    return twoTracks;
}

// The counts cover channel messages only; tempo and end-of-track events are left out. In the
// running-status row, the bytes 100, 60, 0 after the meta event are a delta, a key and a velocity
// of zero under the earlier 0x90, which MIDI takes as a release. In the two-track row, 0x83 0x74
// is 3 * 128 + 116 = 500 ticks.
const Reading kReadings[] = {
    {"one_note", test::midiSong(1, 100), 0.1, 3},  // a program change and the note
    {"running_status_through_a_meta_event",
     test::midiTrack(
         {0, char(0x90), 60, 100, 0, char(0xFF), 1, 1, 'x', 100, 60, 0, 0, char(0xFF), 0x2F, 0}),
     0.1, 2},
    {"system_message_passed_over",
     test::midiTrack({0, char(0xF1), 5, 0, char(0x90), 60, 100, 100, char(0x80), 60, 0, 0,
                      char(0xFF), 0x2F, 0}),
     0.1, 2},
    {"cut_inside_its_last_event",
     test::midiSong(2, 100).substr(0, test::midiSong(2, 100).size() - 1), 0.2, 5},
    // 1 000 000 us a quarter note: each 500-tick note lasts a second, not half of one.
    {"tempo_of_one_track_times_the_others",
     withTempoTrack(test::midiTrack({0, char(0x90), 60, 100, char(0x83), 0x74, char(0x80), 60, 0, 0,
                                     char(0xFF), 0x2F, 0}),
                    {0, char(0xFF), 0x51, 3, 0x0F, 0x42, 0x40, 0, char(0xFF), 0x2F, 0}),
     1.0, 2},
    {"no_length", test::midiSong(0, 0), MidiFault::Unplayable},
    {"smpte_time", test::midiSong(1, 100).replace(12, 2, std::string{char(0xE7), 0x28}),
     MidiFault::Unplayable},
    {"data_byte_without_a_status", test::midiTrack({0, 60, 100, 0, char(0xFF), 0x2F, 0}),
     MidiFault::Unplayable},
};

class ReadingTest : public ::testing::TestWithParam<Reading> {};

TEST_P(ReadingTest, GivesTheSongsLengthOrItsFault) {
    const Reading& reading = GetParam();
    const auto song = readMidiSong(reading.bytes);
    if (const MidiFault* fault = std::get_if<MidiFault>(&reading.expected)) {
        // Stops the test on a mismatch, since std::get on the wrong alternative would throw.
        ASSERT_TRUE(std::holds_alternative<MidiFault>(song));
        EXPECT_EQ(std::get<MidiFault>(song), *fault);
    } else {
        ASSERT_TRUE(std::holds_alternative<MidiSong>(song));
        EXPECT_NEAR(std::get<MidiSong>(song).seconds, std::get<double>(reading.expected), 1e-9);
        EXPECT_EQ(std::get<MidiSong>(song).events.size(), reading.events);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadingTest, ::testing::ValuesIn(kReadings),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace vkr
