// SPDX-License-Identifier: GPL-2.0-or-later
#include "story_map.h"

#include <gtest/gtest.h>

#include "checker.h"
#include "number_probe.h"
#include "script_file.h"
#include "test_support.h"

namespace vkr::check {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A scenario folder holding the scripts, and the map from the first one.
struct Mapped {
    test::ScenarioFolder folder;
    std::optional<ScenarioFolder> scenario;
    std::optional<ScriptLibrary> scripts;
    std::optional<NumberProbe> numbers;
    std::optional<StoryMap> map;

    explicit Mapped(const Files& files) {
        for (const auto& [name, text] : files) {
            folder.write(name, text);
        }
        scenario.emplace(folder.baseDir(), folder.dir());
        scripts.emplace(*scenario);
        numbers.emplace(scenario->scenario());
        map.emplace(*scenario, *scripts, *scripts->open(files.front().first), *numbers);
    }

    // The entries of file `id` that some way runs.
    std::vector<int32_t> runs(int id = 0) const {
        std::vector<int32_t> entries;
        for (const MapPoint& p : map->reached()) {
            if (p.file == id) entries.push_back(p.entry);
        }
        return entries;
    }
};

TEST(StoryMap, FollowsNextEachAnswerAndBothWaysOfACondition) {
    const Mapped m(Files{{"main.txt",
                          "тек  начало\n"   // 0
                          "выб  Куда?\n"    // 1
                          "Налево\n"        // 2
                          "Направо\n"       // 3
                          "-\n"             // 4
                          "-\n"             // 5
                          "икм  лево\n"     // 6
                          "икм  право\n"    // 7
                          "тек\n"           // 8: hidden answer's reaction
                          "тек\n"           // 9
                          "тек  никогда\n"  // 10: resume line after jumps
                          "мет  лево\n"     // 11
                          "усл  1 05>>3\n"  // 12
                          "тек  да\n"       // 13
                          "тек  нет\n"      // 14
                          "кон\n"           // 15
                          "мет  право\n"    // 16
                          "вык\n"}});       // 17
    EXPECT_EQ(m.runs(), (std::vector<int32_t>{0, 1, 6, 7, 11, 12, 13, 14, 15, 16, 17}));
    for (int32_t data : {2, 3, 4, 5, 8, 9}) {
        EXPECT_TRUE(m.map->isQuestionData(0, data)) << data;
    }
    EXPECT_FALSE(m.map->isQuestionData(0, 10));
    const auto& fromQuestion = m.map->edges().at(MapPoint::line(0, 1));
    EXPECT_EQ(fromQuestion.at(MapPoint::line(0, 6)), (std::set<MapEdge>{{Move::Answer, 1}}));
    EXPECT_EQ(fromQuestion.at(MapPoint::line(0, 7)), (std::set<MapEdge>{{Move::Answer, 2}}));
    EXPECT_EQ(m.map->edges().at(MapPoint::line(0, 13)).count(MapPoint::line(0, 15)), 1u);
    EXPECT_TRUE(m.map->endlessLoops().empty());
}

// A reaction without the continuation mark leaves tpos on the resume line,
// and Next goes on from the line after it.
TEST(StoryMap, TheResumeLineThatNextPassesOverBelongsToTheQuestion) {
    const Mapped m(Files{{"main.txt",
                          "выб  Ну?\nДа\n-\n-\n-\nтек  да\nтек\nтек\nтек\n"
                          "тек  пропущена\nкон\n"}});
    EXPECT_EQ(m.runs(), (std::vector<int32_t>{0, 5, 10}));
    EXPECT_TRUE(m.map->isQuestionData(0, 9));
}

// A condition on the first line of a new scene is settled by the tail of the
// step that switched: the scene goes on at its third line either way.
TEST(StoryMap, FollowsTheCoresRulesNotTheLinesLayout) {
    const Mapped m(Files{{"main.txt", "тек  a\nсцн  scene.txt\n"},
                         {"scene.txt", "усл  1 01==1\nтек  первая ветка\nтек  вторая\nкон\n"}});
    EXPECT_EQ(m.runs(1), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(m.map->edges().at(MapPoint::line(0, 1)).count(MapPoint::line(1, 0)), 1u);
}

TEST(StoryMap, FindsWhereAnEndlessPartClosesAndItsLines) {
    const Mapped m(Files{{"main.txt",
                          "выб  Куда?\nВ лес\nДомой\n-\n-\nикм  лес\nкон\n-\n-\n"
                          "тек  после\n"
                          "мет  лес\n"             // 10
                          "тек  Лес без конца.\n"  // 11
                          "икм  лес\n"}});         // 12: back to 10
    ASSERT_EQ(m.map->endlessLoops().size(), 1u);
    const StoryMap::EndlessLoop& loop = m.map->endlessLoops().front();
    EXPECT_EQ(loop.closes, MapPoint::line(0, 12));
    EXPECT_EQ(loop.lines, (std::set<MapPoint>{MapPoint::line(0, 10), MapPoint::line(0, 11),
                                              MapPoint::line(0, 12)}));
}

// A shorter scene leaves the tail of the longer script before it, which
// runs after the scene's last line.
TEST(StoryMap, FollowsAShorterSceneIntoTheLinesLeftOfTheLongerOne) {
    const Mapped m(Files{{"main.txt", "сцн  s.txt\nтек  a\nтек  b\nкон\n"}, {"s.txt", "тек  c\n"}});
    EXPECT_EQ(m.map->edges().at(MapPoint::line(1, 0)).count(MapPoint::line(0, 1)), 1u);
    EXPECT_EQ(m.runs(0), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(m.map->errors().empty());
}

TEST(StoryMap, MarksTheLineAfterWhichTheFileEnds) {
    const Mapped m(Files{{"main.txt", "тек  a\nтек  b\n"}});
    const auto& fromLast = m.map->edges().at(MapPoint::line(0, 1));
    EXPECT_EQ(fromLast.count({MapPoint::Kind::PastEnd, 0}), 1u);
    EXPECT_TRUE(m.map->endlessLoops().empty());
}

}  // namespace
}  // namespace vkr::check
