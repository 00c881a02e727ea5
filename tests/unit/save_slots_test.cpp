// Saving and loading a slot as the launcher's timers do, on slot files the
// tests write: what a load shows, which files are refused, and what a failed
// save leaves behind.

#include "interpreter/save_slots.h"

#include <gtest/gtest.h>

#include <string>

#include "persistence/places.h"
#include "persistence/slot_file.h"
#include "scenario/errors.h"
#include "scenario/paths.h"
#include "test_support.h"

namespace vkr {
namespace {

using test::cp;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A game saved with its music named, in slot 1 of `folder`.
void writeSlotWithMusic(const test::ScenarioFolder& folder, const std::string& music) {
    SavedGame saved;
    saved.tpos = 4;
    saved.musicPath = programPath(folder.scenario(), music);
    folder.writeBytes("saves/sv1.gms", writeSlotFile(saved));
}

struct StoredMusicCase {
    const char* name;
    bool playMusic;
    bool fileThere;
    const char* expected;  // the music lines of the transcript
};

class StoredMusic : public ::testing::TestWithParam<StoredMusicCase> {};

TEST_P(StoredMusic, IsOpenedOnlyWithMusicOnAndReportedMissingOnlyThen) {
    test::ScenarioFolder folder;
    if (GetParam().fileThere) folder.writeBytes("theme.mid", "x");
    writeSlotWithMusic(folder, "theme.mid");
    test::Recorded r(&folder);
    r.game.options.playMusic = GetParam().playMusic;
    r.game.saves.szslot = 1;
    loadGame(r.game, r.screen);
    std::string music;
    const std::string transcript = r.take();
    for (std::size_t start = 0; start < transcript.size();) {
        const std::size_t end = transcript.find('\n', start);
        const std::string line = transcript.substr(start, end - start);
        if (line.starts_with("music: ") || contains(line, "Музыкальный")) music += line + "\n";
        start = end + 1;
    }
    EXPECT_EQ(music, GetParam().expected);
    EXPECT_TRUE(contains(transcript, "message: Игра успешно загружена"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredMusic,
    ::testing::Values(StoredMusicCase{"OffAndMissing", false, false, "music: file theme.mid\n"},
                      StoredMusicCase{"OffAndThere", false, true, "music: file theme.mid\n"},
                      StoredMusicCase{"OnAndMissing", true, false,
                                      "message: Ошибка! Музыкальный файл не найден.\n"},
                      StoredMusicCase{
                          "OnAndThere", true, true,
                          "music: file theme.mid\nmusic: opened\nmusic: playing, repeating\n"}),
    [](const auto& info) { return std::string(info.param.name); });

class StoredOutsideTheScript : public ::testing::TestWithParam<int32_t> {};

TEST_P(StoredOutsideTheScript, IsRefusedAsDamagedAndChangesNothing) {
    test::ScenarioFolder folder;
    SavedGame saved;
    saved.tpos = GetParam();
    saved.playerName = "saved";
    folder.writeBytes("saves/sv1.gms", writeSlotFile(saved));
    test::Recorded r(&folder);
    r.game.interp.tpos = 7;
    r.game.scenario.playerName = "playing";
    r.game.saves.szslot = 1;
    EXPECT_THROW(loadGame(r.game, r.screen), FileError);
    EXPECT_EQ(r.take(), "message: Загружаю\n");
    EXPECT_EQ(r.game.interp.tpos, 7);
    EXPECT_EQ(r.game.scenario.playerName.str(), "playing");
}

INSTANTIATE_TEST_SUITE_P(Positions, StoredOutsideTheScript,
                         ::testing::Values(INT32_MIN, -1, 1000, INT32_MAX));

}  // namespace
}  // namespace vkr
