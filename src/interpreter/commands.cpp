#include "interpreter/commands.h"

#include <array>

#include "interpreter/families.h"
#include "scenario/text.h"

namespace vkr {
namespace {

constexpr unsigned kPass = kPassThrough | kNoContinuation;

// clang-format off
constexpr std::array kCommands = {
    Command{"ком", codeOf("ком"), nullptr, kPass, "comment line, passed over at once"},
    Command{"///", codeOf("///"), nullptr, kPass, "comment line, passed over at once"},
    Command{"",    codeOf(""),    nullptr, kPass, "empty line, passed over at once"},
    Command{"мет", codeOf("мет"), nullptr, kPass, "label line (label in columns 6-17), passed over at once"},
    Command{"тек", codeOf("тек"), setNarrationText, 0, "narration text := the text from column 6"},
    Command{"очт", codeOf("очт"), clearNarration, 0, "clear the narration box"},
    Command{"доб", codeOf("доб"), appendNarrationLine, 0, "append the text from column 6 as a new line"},
    Command{"фон", codeOf("фон"), showBackground, 0, "load the background picture"},
    Command{"кар", codeOf("кар"), showForeground, 0, "load the foreground picture"},
    Command{"очк", codeOf("очк"), clearForeground, 0, "clear the foreground picture"},
    Command{"ивт", codeOf("ивт"), goToLine, 0, "continue at the line number in columns 6-8"},
    Command{"муз", codeOf("муз"), startMusic, 0, "start music (repeats until stopped)"},
    Command{"звк", codeOf("звк"), playSound, 0, "play a sound once"},
    Command{"осм", codeOf("осм"), stopMusic, 0, "stop the music"},
    Command{"осз", codeOf("осз"), stopSound, 0, "stop the sound"},
    Command{"сцн", codeOf("сцн"), switchScene, kNoContinuation, "load another script file and start it"},
    Command{"кон", codeOf("кон"), theEnd, kNoContinuation, "show the end message and end the program"},
    Command{"выб", codeOf("выб"), askChoice, kNoContinuation | kWaitsForPanel, "ask a question with up to four answers"},
    Command{"мес", codeOf("мес"), showMessageBox, 0, "show a message box"},
    Command{"сйт", codeOf("сйт"), openWebAddress, 0, "open a web address"},
    Command{"пчт", codeOf("пчт"), openMailAddress, 0, "open a mail address"},
    Command{"вык", codeOf("вык"), quit, 0, "end the program"},
    Command{"кнп", codeOf("кнп"), setNextCaption, 0, "set the Next button's caption"},
    Command{"цвф", codeOf("цвф"), setNarrationColor, 0, "set the narration box's background colour"},
    Command{"цвт", codeOf("цвт"), setNarrationTextColor, 0, "set the narration box's text colour"},
    Command{"шрф", codeOf("шрф"), setNarrationFont, 0, "set the narration box's font"},
    Command{"тря", codeOf("тря"), shake, 0, "shake the background picture"},
    Command{"имя", codeOf("имя"), askName, kNoContinuation | kWaitsForPanel, "ask for the player's name"},
    Command{"скз", codeOf("скз"), sayNarration, 0, "narration text := player's name, \": \" and the text"},
    Command{"скд", codeOf("скд"), sayNarrationLine, 0, "append player's name, \": \" and the text as a line"},
    Command{"инв", codeOf("инв"), showInventoryButton, 0, "show or hide the inventory button"},
    Command{"изн", codeOf("изн"), changeNumber, 0, "change an item count or a variable"},
    Command{"схр", codeOf("схр"), offerSave, 0, "offer to save the game"},
    Command{"згр", codeOf("згр"), openLoadWindow, 0, "open the load window"},
    Command{"рнд", codeOf("рнд"), randomNumber, 0, "set an item count or a variable to a random number"},
    Command{"усл", codeOf("усл"), condition, kNoContinuation, "condition: choose one of the next two lines"},
    Command{"грф", codeOf("грф"), draw, 0, "draw on the drawing layer"},
    Command{"стл", codeOf("стл"), switchStyle, 0, "switch the colour style (light or dark)"},
    Command{"икм", codeOf("икм"), goToLabel, kNoContinuation, "go to a label"},
};
// clang-format on

constexpr auto kMarkNext = cp1251("н");
constexpr auto kMarkYes = cp1251("д");

}  // namespace

std::span<const Command> commandTable() {
    return kCommands;
}

const Command* findCommand(std::string_view line) {
    char folded[3];
    const std::size_t length = line.size() < 3 ? line.size() : 3;
    for (std::size_t i = 0; i < length; ++i)
        folded[i] = foldLatin(line[i]);
    const uint32_t code = packCode({folded, length});
    for (const Command& command : kCommands) {
        if (command.code == code) return &command;
    }
    return nullptr;
}

bool hasContinuationMark(std::string_view line) {
    if (line.size() < 4) return false;
    const char mark = foldLatin(line[3]);
    return mark == kMarkNext.view()[0] || mark == kMarkYes.view()[0];
}

}  // namespace vkr
