// SPDX-License-Identifier: GPL-2.0-or-later
#include "front_end.h"

#include <chrono>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "effects.h"
#include "interpreter/autosave.h"
#include "interpreter/debug.h"
#include "interpreter/game.h"
#include "interpreter/history.h"
#include "interpreter/save_slots.h"
#include "interpreter/screen.h"
#include "interpreter/slot_overview.h"
#include "persistence/config_file.h"
#include "scenario/text.h"

namespace vkr::web {
namespace {

// "2026-12-25T08:15:00Z"
std::string isoTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    // Taken in UTC, so that the Z at the end holds wherever the engine runs. The 20 characters and
    // their closing zero fit the buffer below.
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[24];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

const char* kindName(HistoryKind kind) {
    switch (kind) {
        case HistoryKind::Question:
            return "question";
        case HistoryKind::Answer:
            return "answer";
        case HistoryKind::Name:
            return "name";
        case HistoryKind::Narration:
            // Leaves the switch for the return below, which also serves a value that matches no
            // case.
            break;
    }
    return "narration";
}

void sendStory(const Game& game) {
    std::string entries = "[";
    for (const HistoryEntry& entry : game.history.entries()) {
        // The text starts as "[", one character long, so a length above 1 means that an entry is
        // already there and a comma is due.
        entries += (entries.size() > 1 ? ",{\"kind\":" : "{\"kind\":") +
                   Effect::quoted(kindName(entry.kind)) +
                   ",\"text\":" + Effect::quoted(entry.text) + "}";
    }
    Effect("history")
        .json("entries", entries + "]")
        .text("listing", historyListing(game.history))
        .send();
}

// An option's value: "0" or "1".
std::optional<bool> switchValue(const std::string& text) {
    // Strict on purpose of the act's form: "on", "01" or an empty text gives no value, and perform
    // then refuses the act.
    if (text == "0" || text == "1") return text == "1";
    return std::nullopt;
}

// The script as the debug panel's listing shows it: its lines that are not
// empty.
void sendListing(const Game& game) {
    std::vector<std::string> lines;
    for (const std::string& line : game.scenario.scriptLines) {
        // The script's lines are in code page 1251, while the JSON is handed over as UTF-8.
        if (!line.empty()) lines.push_back(cp1251ToUtf8(line));
    }
    Effect("listing").texts("lines", lines).send();
}

}  // namespace

bool setOption(Options& options, PlayerSettings& player, const std::string& name, bool on) {
    // The two arrays go together by index: switches[2] and names[2] are both safeSound. An option
    // added to one needs its partner at the same place in the other.
    uint8_t* const switches[] = {&options.playMusic, &options.playSound, &options.safeSound,
                                 &options.validateVersions, &options.transparentButtons};
    const char* const names[] = {"playMusic", "playSound", "safeSound", "validateVersions",
                                 "transparentButtons"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (name != names[i]) continue;
        *switches[i] = on ? 1 : 0;
        // Written at once, so the file and the options in memory agree after every change.
        saveOptions(options);
        return true;
    }
    // These two are kept in the player's settings and have their own save, so the options are not
    // rewritten for them.
    if (name == "autosave" || name == "speech") {
        (name == "autosave" ? player.autosave : player.speech) = on;
        savePlayerSettings(player);
        return true;
    }
    return false;
}

std::string optionsJson(const Options& options, const PlayerSettings& player) {
    // Taking the value as an int makes a uint8_t or a bool come out as the digit 0 or 1.
    const auto field = [](const char* name, int value) {
        return Effect::quoted(name) + ":" + std::to_string(value);
    };
    return "{" + field("playMusic", options.playMusic) + "," +
           field("playSound", options.playSound) + "," +
           field("validateVersions", options.validateVersions) + "," +
           field("transparentButtons", options.transparentButtons) + "," +
           field("autosave", player.autosave.value_or(true)) + "," +
           field("speech", player.speech.value_or(false)) + "}";
}

void PageFrontEnd::titleShown(const Game& game) {
    Effect("titleScreen")
        .flag("canContinue", canContinue(game))
        .flag("hasSavedGame", hasSavedGame(game.scenario))
        .send();
}

void PageFrontEnd::slotsShown(const Game& game) {
    std::string slots = "[";
    // A slot without a saved time is still sent, with savedAt null, so the page gets an entry for
    // each slot of the overview.
    for (const SlotOverview& slot : slotOverview(game)) {
        slots +=
            (slots.size() > 1 ? ",{\"name\":" : "{\"name\":") + Effect::quoted(slot.name) +
            ",\"savedAt\":" + (slot.savedAt ? Effect::quoted(isoTime(*slot.savedAt)) : "null") +
            "}";
    }
    Effect("slotDates").json("slots", slots + "]").send();
}

void PageFrontEnd::errorReported(const std::string& text) {
    Effect("error").text("text", text).send();
}

// False means that the act is not one of these or is malformed; an act carried out gives true. The
// acts that ask for something get their answer as an effect, not through the result.
bool PageFrontEnd::perform(const std::string& act, Game& game, Screen& screen) {
    if (act == "exit") {
        // Saved before the program is told to end, while the game is still in play.
        autosave(game, screen);
        screen.desktop().endProgram();
    } else if (act == "autosave") {
        autosave(game, screen);
    } else if (act == "story") {
        sendStory(game);
    } else if (act == "options") {
        Effect("options").json("values", optionsJson(game.options, game.player)).send();
    } else if (act == "debug") {
        Effect("debug").texts("lines", debugLines(game)).send();
    } else if (act == "listing") {
        sendListing(game);
    } else if (act.rfind("option ", 0) == 0) {
        // The name starts at 7, after "option ". In "option playMusic 1" the next space is at 16,
        // so the name is the 9 characters from 7 and the value is what follows from 17.
        const std::size_t space = act.find(' ', 7);
        if (space == std::string::npos) return false;
        const auto on = switchValue(act.substr(space + 1));
        // The value is checked first, so a bad one changes and writes nothing.
        return on && setOption(game.options, game.player, act.substr(7, space - 7), *on);
    } else {
        return false;
    }
    return true;
}

}  // namespace vkr::web
