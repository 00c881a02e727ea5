// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures, music and sounds. The picture and music commands remember the
// path they named (cut to 200 characters, also when the file is missing) so
// that a saved game can show and play it again.

#include "interpreter/families.h"
#include "interpreter/game.h"
#include "interpreter/screen.h"
#include "interpreter/showable.h"
#include "scenario/errors.h"
#include "scenario/messages.h"
#include "scenario/paths.h"

namespace vkr {
namespace {

// Stores the named file's path in `field` and returns the host path of what
// was stored: a cut path names another file, or none.
std::filesystem::path rememberPath(StepContext& c, Bounded<200>& field) {
    field = programPath(c.game.scenario, textFrom(c.line, 6));
    return hostPath(c.game.scenario, field);
}

// With safe sound on, a name ending in lower-case "mid" goes to the MIDI
// sequencer; everything else lets the player choose.
DeviceType deviceFor(const Options& options, std::string_view name) {
    const bool midi = name.size() >= 3 && name.substr(name.size() - 3) == "mid";
    return options.safeSound && midi ? DeviceType::MidiSequencer : DeviceType::Automatic;
}

// Opens and plays the file the player has been given.
void play(Game& game, Screen& screen, MediaUse use, const std::filesystem::path& file,
          DeviceType type, bool repeat) {
    MediaPlayer& player = use == MediaUse::Music ? screen.media().music() : screen.media().sound();
    player.setDeviceType(type);
    if (use == MediaUse::Music) game.musicDevice = type;
    requireShowable(screen, file, use, type);
    player.open();
    player.play(repeat);
}

void missing(StepContext& c, std::string_view message) {
    c.screen.desktop().showMessage(std::string(message));
}

}  // namespace

void requireShowable(Screen& screen, const std::filesystem::path& file, MediaUse use,
                     DeviceType device) {
    if (auto problem = screen.media().problemWith(file, use, device)) throw MediaError(*problem);
}

void showBackground(StepContext& c) {
    const auto file = rememberPath(c, c.game.scenario.backgroundPath);
    if (!fileExists(file)) return missing(c, text::kPictureMissing);
    requireShowable(c.screen, file, MediaUse::Picture);
    c.screen.stage().showBackground(file);
}

void showForeground(StepContext& c) {
    const auto file = rememberPath(c, c.game.scenario.picturePath);
    if (!fileExists(file)) return missing(c, text::kPictureMissing);
    requireShowable(c.screen, file, MediaUse::Picture);
    c.screen.stage().showForeground(file);
    c.game.look.foregroundBlank = false;
}

void clearForeground(StepContext& c) {
    c.screen.stage().clearForeground();
    c.game.look.foregroundBlank = true;
}

void startMusic(StepContext& c) {
    Scenario& s = c.game.scenario;
    const auto file = rememberPath(c, s.musicPath);
    if (!fileExists(file)) return missing(c, text::kMusicMissing);
    c.screen.media().music().setFileName(file);
    if (c.game.options.playMusic)
        play(c.game, c.screen, MediaUse::Music, file, deviceFor(c.game.options, s.musicPath), true);
}

void playSound(StepContext& c) {
    const std::string path = programPath(c.game.scenario, textFrom(c.line, 6));
    const auto file = hostPath(c.game.scenario, path);
    c.screen.media().sound().setFileName(file);
    if (!fileExists(file)) return missing(c, text::kSoundMissing);
    if (c.game.options.playSound)
        play(c.game, c.screen, MediaUse::Sound, file, deviceFor(c.game.options, path), false);
}

void stopMusic(StepContext& c) {
    c.screen.media().music().stop();
    c.screen.media().music().rewind();
    c.game.scenario.musicPath = "";
}

void stopSound(StepContext& c) {
    c.screen.media().sound().stop();
    c.screen.media().sound().rewind();
}

}  // namespace vkr
