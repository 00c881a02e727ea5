// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/acts.h"

#include <array>

namespace vkr {
namespace {

using A = ActKind;

// clang-format off
constexpr std::array kActs = {
    Act{A::Next, "next", "", "press the Next button"},
    Act{A::Choose, "choose", "N", "tick answer N (1 to 4) of the choice panel and press OK;\nchoose 0 presses OK with no answer ticked"},
    Act{A::Name, "name", "TEXT", "type TEXT (possibly empty) into the name field and press OK"},
    Act{A::Inventory, "inv", "", "press the inventory button"},
    Act{A::Item, "item", "TEXT", "choose the entry TEXT of the inventory list"},
    Act{A::SlideShow, "slideshow", "", "the pop-up menu's \"Слайд шоу\""},
    Act{A::Interval, "interval", "N", "the slide-show interval entry of N seconds (1, 2, 3, 5, 7, 10, 15)"},
    Act{A::FullScreen, "fullscreen", "", "the pop-up menu's \"Полный экран\""},
    Act{A::Time, "time", "MS", "let MS milliseconds pass: the shake and the slide show tick"},
    Act{A::Back, "back", "", "the pop-up menu's \"Назад к вопросу\" (Ctrl+Z)"},
    Act{A::History, "history", "", "print the story so far: history: TEXT for each entry, its lines\njoined by \\n, an answer or a name as history: > TEXT"},
    Act{A::Slots, "slots", "", "print each slot's name and whether it holds a game"},
    Act{A::Ok, "ok", "", "answer an OK/Cancel box with OK (also the question before\noverwriting a slot)"},
    Act{A::Cancel, "cancel", "", "answer an OK/Cancel box with Cancel"},
    Act{A::Save, "save", "N", "press the Save button of slot N in the save/load window"},
    Act{A::Load, "load", "N", "press the Load button of slot N in the save/load window"},
    Act{A::SlotName, "slotname", "N TEXT", "type TEXT into the name field of slot N (the save panel)"},
    Act{A::Close, "close", "", "press \"Закрыть\" of the save/load window"},
    Act{A::Dump, "dump", "", "print the interpreter state, the player, variables and items"},
    Act{A::Key, "key", "NAME", "press a key of the game window: Space, Return, Escape, 1 to 4, I,\nF11, or a zoom key: ctrl+plus, ctrl+minus, ctrl+0"},
    Act{A::Zoom, "zoom", "N", "the pop-up menu's \"Масштаб\" entry: 1, 1.5, 2, 3 or fit"},
    Act{A::Expect, "expect", "TEXT", "go on only when TEXT is shown: in the narration box, the question\nor an answer of the choice panel shown, or the name panel's\nsuggested name; otherwise fail"},
    Act{A::ExpectVar, "expect-var", "NN VALUE", "go on only when variable NN (00 to 99) is VALUE; otherwise fail"},
    Act{A::ExpectItem, "expect-item", "NAME COUNT", "go on only when the item named NAME (or numbered NN) has COUNT;\notherwise fail"},
    Act{A::SetVar, "set-var", "NN VALUE", "before start: variable NN is VALUE when the walk begins"},
    Act{A::SetItem, "set-item", "NAME COUNT", "before start: the item named NAME (or numbered NN) has COUNT when\nthe walk begins"},
    Act{A::Start, "start", "[LABEL]", "as the first act (after set-var and set-item): begin the walk at\nthe label LABEL of the title's script, or at FILE:LABEL, the\nlabel of another script file, instead of the first line; a person\nat the title window (the web player): \"Запустить сценарий\""},
    Act{A::Continue, "continue", "", "a person at the title window: \"Продолжить\""},
    Act{A::LoadGame, "loadgame", "", "a person at the title window: \"Загрузить сохранение\""},
    Act{A::Exit, "exit", "", "a person at the title window: its close button"},
};
// clang-format on

}  // namespace

// The span looks into a constant array with static storage, so a caller may keep it for as long as
// the program runs.
std::span<const Act> actTable() {
    return kActs;
}

// The act is found by position, not by search: the rows of kActs must stand in the order of
// ActKind's enumerators, one row for each. A row moved or added on one side alone would hand out
// the name and argument of another act.
const Act& actOf(ActKind kind) {
    return kActs[static_cast<std::size_t>(kind)];
}

// The table decides whether the argument is written: Choose with "2" gives "choose 2", while Next
// with "2" gives just "next".
std::string actLine(ActKind kind, std::string_view argument) {
    const Act& act = actOf(kind);
    std::string line(act.name);
    // The blank goes in even before an empty argument, so an empty name is written as "name " and
    // reads back as Name with an empty text.
    if (!act.argument.empty()) line.append(" ").append(argument);
    return line;
}

std::optional<ActLine> readActLine(std::string_view line) {
    const std::size_t blank = line.find(' ');
    // Without a blank, find gives npos and substr takes the whole line as the name.
    const std::string_view name = line.substr(0, blank);
    for (const Act& act : kActs) {
        if (act.name != name) continue;
        // An act that takes an argument is accepted without one: "choose" alone gives Choose with
        // an empty text, and judging that is left to the caller.
        if (blank == std::string_view::npos) return ActLine{act.kind, {}};
        // The blank alone is enough to refuse the line: "next " names no act, though "next" does.
        if (act.argument.empty()) return std::nullopt;
        // Only the first blank separates, so "slotname 3 Old save" gives "3 Old save". After "name
        // " the start equals the line's length, which substr allows and answers with an empty
        // text.
        return ActLine{act.kind, std::string(line.substr(blank + 1))};
    }
    // An empty line, or one that starts with a blank, also ends here, since no row has an empty
    // name.
    return std::nullopt;
}

}  // namespace vkr
