// SPDX-License-Identifier: GPL-2.0-or-later
#include "interpreter/commands.h"

#include <array>

#include "interpreter/families.h"
#include "scenario/text.h"

namespace vkr {
namespace {

// Comments and labels may have any letter in column 4: the comment "комната" is the code "ком"
// followed by "н", which must not count as a continuation mark.
constexpr unsigned kPass = kPassThrough | kNoContinuation;
// A question or name line hands over to its panel: a mark on it is not acted on, and the Next
// button stays disabled while the panel waits.
constexpr unsigned kAsks = kNoContinuation | kWaitsForPanel;

using K = CommandKind;

// The fields of each command's line after the code and the mark.
constexpr CommandField kText[] = {{6, 0, "текст"}};
// Columns count from 1 and both ends belong to the field, so 6 to 17 holds the 12 characters of a
// label.
constexpr CommandField kLabelName[] = {{6, 17, "имя метки (до 12 символов)"}};
// A last column of 0 lets the field run to the end of the line, as paths have no fixed width.
constexpr CommandField kPicture[] = {{6, 0, "файл картинки от папки сценария"}};
constexpr CommandField kMusicFile[] = {{6, 0, "файл музыки от папки сценария"}};
constexpr CommandField kSoundFile[] = {{6, 0, "файл звука от папки сценария"}};
// Three columns hold 999 at most, so a line beyond that needs a label as its target.
constexpr CommandField kLineNumber[] = {{6, 8, "номер строки, три цифры"}};
constexpr CommandField kScriptFile[] = {{6, 25, "файл сценария (до 20 символов)"}};
// The fields describe the command's own line only. The answer, reaction and continuation lines
// that follow it are described in the command's help.
constexpr CommandField kQuestion[] = {{6, 0, "вопрос; ответы — в 4 следующих строках"}};
constexpr CommandField kMessage[] = {{6, 0, "текст сообщения (до 255 символов)"}};
constexpr CommandField kAddress[] = {{6, 0, "адрес"}};
constexpr CommandField kCaption[] = {{6, 25, "надпись кнопки (до 20 символов)"}};
constexpr CommandField kColor[] = {{6, 25, "цвет: имя или число, без пробела в конце"}};
constexpr CommandField kFont[] = {{6, 0, "название шрифта"}};
// Column 8 belongs to neither field. A duration of 15 tenths means 1.5 seconds.
constexpr CommandField kShake[] = {{6, 7, "сила"}, {9, 10, "длительность, десятые доли секунды"}};
constexpr CommandField kSuggestedName[] = {{6, 0, "подсказка имени"}};
constexpr CommandField kReply[] = {{6, 0, "реплика"}};
constexpr CommandField kOnOff[] = {{6, 6, "1 — показать, 0 — спрятать"}};
// The kind in column 6 decides how the columns from 11 on are read. In "изн  1 05+10" the kind is
// 1, the index 05, the operation + and the number 10, so variable 05 is to grow by 10.
constexpr CommandField kChange[] = {
    {6, 6, "вид 0–5: 0, 2, 4 — количество предмета i, 1, 3, 5 — переменная i"},
    {8, 9, "номер i, две цифры"},
    {10, 10, "операция: + - * / ="},
    {11, 16, "число (вид 0, 1) или номер j в 11–12 (вид 2, 3, 5)"}};
// The upper bound is left out of the range: from 1 to 7 stands for the numbers 1 to 6.
constexpr CommandField kRandom[] = {{6, 6, "0 — количество предмета, 1 — переменная"},
                                    {8, 9, "номер, две цифры"},
                                    {11, 16, "от"},
                                    {18, 23, "до (не включая)"}};
// The comparison takes two columns where a change takes one, so the right side starts at 12, not
// 11: "усл  1 05==10" compares variable 05 with 10.
constexpr CommandField kCompare[] = {
    {6, 6, "вид 0–5: слева 0, 2, 4 — количество предмета i, 1, 3, 5 — переменная i"},
    {8, 9, "номер i, две цифры"},
    {10, 11, "сравнение: == <> != >> << >= <="},
    {12, 17, "число 0–255 (вид 0, 1) или номер справа (вид 2–5)"}};
// The fields give the layout for a shape with two corners. Code 01 needs a single point, so its
// colour starts at column 19, where the other layout has x2.
constexpr CommandField kDraw[] = {
    {6, 7, "код: 00 стереть, 01 точка, 02 линия, 03–06 прямоугольник, эллипс"},
    {9, 12, "x или x1, четыре колонки"},
    {14, 17, "y или y1, четыре колонки"},
    {19, 22, "x2, четыре колонки (у кода 01 — цвет с 19-й колонки)"},
    {24, 27, "y2, четыре колонки"},
    {29, 48, "цвет"}};
constexpr CommandField kStyle[] = {{6, 6, "0 — светлое оформление, 1 — тёмное"}};

// clang-format off
constexpr std::array kCommands = {
    Command{"ком", codeOf("ком"), nullptr, kPass, K::Comment, "comment line, passed over at once", "комментарий", {}},
    Command{"///", codeOf("///"), nullptr, kPass, K::Comment, "comment line, passed over at once", "комментарий", {}},
    Command{"",    codeOf(""),    nullptr, kPass, K::Comment, "empty line, passed over at once", "пустая строка", {}},
    Command{"мет", codeOf("мет"), nullptr, kPass, K::Label, "label line (label in columns 6-17), passed over at once", "метка: сюда ведут строки «икм» с тем же именем", kLabelName},
    Command{"тек", codeOf("тек"), setNarrationText, 0, K::Plain, "narration text := the text from column 6", "заменить текст рассказа", kText},
    Command{"очт", codeOf("очт"), clearNarration, 0, K::Plain, "clear the narration box", "очистить рассказ", {}},
    Command{"доб", codeOf("доб"), appendNarrationLine, 0, K::Plain, "append the text from column 6 as a new line", "добавить строку к рассказу", kText},
    Command{"фон", codeOf("фон"), showBackground, 0, K::Background, "load the background picture", "фон, с левого верхнего угла", kPicture},
    Command{"кар", codeOf("кар"), showForeground, 0, K::Foreground, "load the foreground picture", "картинка переднего плана, 200 × 200 с точки (96, 100)", kPicture},
    Command{"очк", codeOf("очк"), clearForeground, 0, K::Plain, "clear the foreground picture", "убрать картинку переднего плана", {}},
    Command{"ивт", codeOf("ивт"), goToLine, 0, K::GoToLine, "continue at the line number in columns 6-8", "перейти к строке по номеру (без пустых строк и комментариев)", kLineNumber},
    Command{"муз", codeOf("муз"), startMusic, 0, K::Music, "start music (repeats until stopped)", "музыка по кругу", kMusicFile},
    Command{"звк", codeOf("звк"), playSound, 0, K::Sound, "play a sound once", "звук, один раз", kSoundFile},
    Command{"осм", codeOf("осм"), stopMusic, 0, K::Plain, "stop the music", "остановить музыку", {}},
    Command{"осз", codeOf("осз"), stopSound, 0, K::Plain, "stop the sound", "остановить звук", {}},
    Command{"сцн", codeOf("сцн"), switchScene, kNoContinuation, K::SceneSwitch, "load another script file and start it", "другой файл сценария, с его первой строки", kScriptFile},
    Command{"кон", codeOf("кон"), theEnd, kNoContinuation, K::End, "show the end message and end the program", "сообщение о конце и выход", {}},
    Command{"выб", codeOf("выб"), askChoice, kAsks, K::Question, "ask a question with up to four answers", "вопрос: 4 строки ответов («-» — нет ответа), 4 реакции, строка продолжения", kQuestion},
    Command{"мес", codeOf("мес"), showMessageBox, 0, K::Plain, "show a message box", "окно с сообщением", kMessage},
    Command{"сйт", codeOf("сйт"), openWebAddress, 0, K::Plain, "open a web address", "открыть сайт", kAddress},
    Command{"пчт", codeOf("пчт"), openMailAddress, 0, K::Plain, "open a mail address", "написать письмо", kAddress},
    Command{"вык", codeOf("вык"), quit, 0, K::End, "end the program", "выход без сообщения", {}},
    Command{"кнп", codeOf("кнп"), setNextCaption, 0, K::Plain, "set the Next button's caption", "надпись кнопки «Далее»", kCaption},
    Command{"цвф", codeOf("цвф"), setNarrationColor, 0, K::Plain, "set the narration box's background colour", "цвет фона рассказа", kColor},
    Command{"цвт", codeOf("цвт"), setNarrationTextColor, 0, K::Plain, "set the narration box's text colour", "цвет текста рассказа", kColor},
    Command{"шрф", codeOf("шрф"), setNarrationFont, 0, K::Plain, "set the narration box's font", "шрифт рассказа", kFont},
    Command{"тря", codeOf("тря"), shake, 0, K::Plain, "shake the background picture", "тряска фона", kShake},
    Command{"имя", codeOf("имя"), askName, kAsks, K::NameEntry, "ask for the player's name", "спросить имя игрока", kSuggestedName},
    Command{"скз", codeOf("скз"), sayNarration, 0, K::Plain, "narration text := player's name, \": \" and the text", "«Имя: реплика» вместо текста рассказа", kReply},
    Command{"скд", codeOf("скд"), sayNarrationLine, 0, K::Plain, "append player's name, \": \" and the text as a line", "строка «Имя: реплика»", kReply},
    Command{"инв", codeOf("инв"), showInventoryButton, 0, K::Plain, "show or hide the inventory button", "кнопка предметов «inv»", kOnOff},
    Command{"изн", codeOf("изн"), changeNumber, 0, K::Plain, "change an item count or a variable", "изменить количество предмета или переменную", kChange},
    Command{"схр", codeOf("схр"), offerSave, 0, K::Plain, "offer to save the game", "сохранить игру", {}},
    Command{"згр", codeOf("згр"), openLoadWindow, 0, K::Plain, "open the load window", "загрузить игру", {}},
    Command{"рнд", codeOf("рнд"), randomNumber, 0, K::Plain, "set an item count or a variable to a random number", "случайное число", kRandom},
    Command{"усл", codeOf("усл"), condition, kNoContinuation, K::Condition, "condition: choose one of the next two lines", "условие: верно — следующая строка, нет — вторая", kCompare},
    Command{"грф", codeOf("грф"), draw, 0, K::Plain, "draw on the drawing layer", "рисование на слое рисования", kDraw},
    Command{"стл", codeOf("стл"), switchStyle, 0, K::Plain, "switch the colour style (light or dark)", "светлое или тёмное оформление", kStyle},
    Command{"икм", codeOf("икм"), goToLabel, kNoContinuation, K::GoToLabel, "go to a label", "перейти к метке", kLabelName},
};
// clang-format on

constexpr auto kMarkNext = cp1251("н");
// Script lines are Windows-1251, where each of these letters is one byte; that is why a single
// char of the line can be compared with them.
constexpr auto kMarkYes = cp1251("д");

}  // namespace

// The rows keep the order of the table, and the span stays valid for the whole run because the
// table is constant.
std::span<const Command> commandTable() {
    return kCommands;
}

// The line is packed the same way as the table's codes, so one integer comparison tests all its
// letters. "ком" is the bytes EA EE EC and packs to 0x03ECEEEA: the length on top, the first
// letter lowest.
const Command* findCommand(std::string_view line) {
    char folded[3];
    // Lines of fewer than three bytes are looked up too. An empty line finds the row with the
    // empty code, while a line of one or two bytes matches nothing, since the other codes have
    // three.
    const std::size_t length = line.size() < 3 ? line.size() : 3;
    for (std::size_t i = 0; i < length; ++i)
        folded[i] = foldLatin(line[i]);
    // Only the first length bytes of the buffer are set, so the length has to go along with it.
    const uint32_t code = packCode({folded, length});
    for (const Command& command : kCommands) {
        if (command.code == code) return &command;
    }
    return nullptr;
}

// An unknown code counts as Plain, so the tools take the story to the next line after it. Callers
// that must tell it from a real command need findCommand and its null.
CommandKind kindOf(std::string_view line) {
    const Command* command = findCommand(line);
    return command ? command->kind : CommandKind::Plain;
}

// Several commands can share a kind, and then the table's order decides: End gives "кон", not
// "вык", and Plain gives "тек".
const Command& commandOfKind(CommandKind kind) {
    for (const Command& command : kCommands) {
        if (command.kind == kind) return command;
    }
    // Every kind has a row now, so the loop finds one. A new kind without a row would end here and
    // be presented as the comment command "ком".
    return kCommands.front();
}

// The reverse of packCode: 0x03ECEEEA gives back EA, EE, EC in that order, and the empty code
// gives an empty string. The UTF-8 name would not do here, as its Cyrillic letters take two bytes
// each.
std::string codeBytes(const Command& command) {
    std::string bytes;
    const std::size_t length = command.code >> 24;
    for (std::size_t i = 0; i < length; ++i) {
        // The lowest byte is the first letter, so the shift grows by 8 with each letter; the mask
        // cuts off the letters above and the length.
        bytes += static_cast<char>((command.code >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// This tells only that the mark is there. Whether it counts depends on the command: one with
// kNoContinuation, such as "выб", ignores it, so a caller has to look at the flags as well.
bool hasContinuationMark(std::string_view line) {
    // A line of just the three code letters has no column 4, and reading line[3] would go past its
    // end.
    if (line.size() < 4) return false;
    const char mark = foldLatin(line[3]);
    return mark == kMarkNext.view()[0] || mark == kMarkYes.view()[0];
}

}  // namespace vkr
