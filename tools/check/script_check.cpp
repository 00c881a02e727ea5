// SPDX-License-Identifier: GPL-2.0-or-later
// One script file. Every line's own command block runs on a scratch game
// behind a screen that records what it shows, so that the fields read, the
// conversions, the messages and the errors are the program's own. Beside
// them, the traps of the line layout that leave a line doing something else
// than its author wrote, each named where it is written.

#include <algorithm>
#include <array>
#include <map>

#include "checker.h"
#include "interpreter/commands.h"
#include "interpreter/families.h"
#include "interpreter/flow.h"
#include "near_miss.h"
#include "probe_screen.h"
#include "scenario/convert.h"
#include "scenario/errors.h"
#include "scenario/messages.h"
#include "scenario/paths.h"
#include "scenario/scenario_files.h"
#include "script_file.h"

namespace vkr::check {
namespace {

constexpr int kAnswers = 4;
constexpr int kReactions = kAnswers + 1;  // the first reaction line after the question
constexpr std::size_t kLabelColumns = 12;

std::string inQuotes(std::string_view cp1251Text) {
    return "«" + cp1251ToUtf8(cp1251Text) + "»";
}
std::string playerSees(std::string_view message) {
    return ": игрок увидит «" + std::string(message) + "»";
}
// As the label and go-to-label lines name it (the command table's meaning).
std::string labelOf(std::string_view line) {
    return inQuotes(columns(line, 6, 17));
}

bool isIndexMessage(std::string_view message) {
    return message.starts_with(text::kIndexOutOfRangeStart) &&
           message.ends_with(text::kIndexOutOfRangeEnd);
}

bool isMissingFileMessage(std::string_view message) {
    return message == text::kPictureMissing || message == text::kMusicMissing ||
           message == text::kSoundMissing;
}

std::string failureText(const BlockRun& run) {
    std::string cause;
    if (run.failure == Failure::Conversion) cause = "число или цвет записаны неверно, ";
    if (run.error == text::kDivisionByZero) cause = "деление на ноль, ";
    return cause + "игра остановится с ошибкой «" + run.error + "»";
}

// The codes of the three-letter commands, as script lines hold them.
std::vector<std::string> commandCodes() {
    std::vector<std::string> codes;
    for (const Command& command : commandTable()) {
        if (command.name.size() > 1 && command.kind != CommandKind::Comment)
            codes.push_back(codeBytes(command));
    }
    return codes;
}

// What the code of a line that is no command was meant to be.
std::string unknownCommand(std::string_view line) {
    const std::string_view code = columns(line, 1, 3);
    std::string message = "неизвестная команда " + inQuotes(code) + ", строка ничего не сделает";
    std::string lower(code);
    for (char& c : lower) {
        c = foldFileNameChar(c);
    }
    if (const std::string latin = lookAlikesNamed(code); !latin.empty()) {
        if (const Command* command = findCommand(withCyrillicTwins(code))) {
            return message + ": в коде " + latin + ", а нужна русская буква («" +
                   std::string(command->name) + "»)";
        }
    }
    if (const Command* command = findCommand(lower)) {
        return message + " (команды пишутся строчными буквами: «" + std::string(command->name) +
               "»)";
    }
    const std::vector<std::string> codes = commandCodes();
    if (const auto near = nearest(code, codes)) {
        return message + "; может быть, " + inQuotes(codes[*near]) + "?";
    }
    return message;
}

std::optional<int32_t> integerIn(std::string_view field) {
    try {
        return toInteger(field);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// The lines a go-to line may have meant: the labels of the script, each by
// its first line.
struct Labels {
    std::vector<std::string> names;  // columns 6-17
    std::vector<int32_t> entries;
};

class ScriptCheck {
  public:
    ScriptCheck(const ScenarioFolder& folder, Report& report, const ScriptFile& file)
        : folder_(folder), report_(report), file_(file.name), script_(file.lines), source_(file) {
        game_.scenario = folder.scenario();
        game_.player.autosave = false;  // a check writes nothing into the scenario
        game_.scenario.scriptLines = script_;
        kept_ = file.kept;
        for (int32_t e = 0; e < kept_; ++e) {
            const std::string& line = script_[static_cast<std::size_t>(e)];
            if (kindOf(line) != CommandKind::Label) continue;
            labels_.names.emplace_back(columns(line, 6, 17));
            labels_.entries.push_back(e);
        }
    }

    std::vector<std::string> run() {
        noteEncoding(report_, file_, source_.text);
        for (int index = 0; index < kept_; ++index) {
            if (!skipped_[static_cast<std::size_t>(index)]) checkEntry(index);
        }
        if (source_.unreadLine) {
            report_.warning(file_, *source_.unreadLine,
                            "программа читает только первые 1000 строк файла, эта строка и "
                            "следующие не будут прочитаны");
        }
        return scenes_;
    }

  private:
    int fileLine(int32_t entry) const { return source_.fileLine(entry); }
    const std::string& entryText(int32_t entry) const {
        return script_[static_cast<std::size_t>(entry)];
    }
    void error(int entry, std::string_view message) {
        report_.error(file_, fileLine(entry), message);
    }
    void warning(int entry, std::string_view message) {
        report_.warning(file_, fileLine(entry), message);
    }
    void skip(int32_t entry) {
        if (entry >= 0 && entry < kScriptLines) skipped_[static_cast<std::size_t>(entry)] = true;
    }

    void checkEntry(int index) {
        const std::string& line = entryText(index);
        const Command* command = findCommand(line);
        if (!command) {
            const auto cause = notACommand_.find(index);
            return error(index, cause != notACommand_.end() ? cause->second : unknownCommand(line));
        }
        checkLayout(index, line, *command);
        if (command->kind == CommandKind::Label) return checkLabelLine(index, line);
        if (!command->handler) return;
        const BlockRun run = runBlock(*command, line, index);
        for (const std::string& message : run.messages) {
            checkMessage(index, line, *command, message);
        }
        // An error ends the step: the program goes no further with this line.
        if (run.failure != Failure::None) return error(index, failureText(run));
        if (run.messages.empty()) checkNamedFile(index, line, *command);
        checkOperator(index, line, *command);
        if (command->kind == CommandKind::Question) checkChoiceBlock(index);
        if (command->kind == CommandKind::Condition) checkConditionBlock(index, run.after);
        if (command->kind == CommandKind::SceneSwitch) noteScene(index);
    }

    // Column 4 holds the mark or a blank and column 5 is never read: with
    // one blank after the code, the arguments start a column early.
    void checkLayout(int index, const std::string& line, const Command& command) {
        if (line.size() < 4 || command.fields.empty()) return;
        const char mark = line[3];
        std::string problem;
        if (mark != ' ' && !hasContinuationMark(line)) {
            problem = "в 4-й колонке " + inQuotes(line.substr(3, 1)) +
                      " — не пометка «н» или «д», строка будет ждать «Далее»";
        }
        if (line.size() >= 5 && line[4] != ' ') {
            if (!problem.empty()) problem += "; ";
            if (mark == ' ')
                problem += "после кода один пробел, а нужно два (или пометка и пробел): ";
            problem += "5-я колонка " + inQuotes(line.substr(4, 1)) +
                       " не читается, и команда прочтёт с 6-й " + inQuotes(textFrom(line, 6));
        }
        if (!problem.empty()) warning(index, problem);
    }

    // Every count and variable is 1 when a block runs, so a division by zero
    // comes only from a number written in the line: that one fails whatever
    // the state of the game.
    void prepare(int32_t index) {
        game_.interp = {};
        game_.interp.tpos = index;
        for (Item& item : game_.scenario.items) {
            item.count = 1;
        }
        game_.scenario.variables.fill(1);
    }

    BlockRun runBlock(const Command& command, const std::string& line, int32_t index) {
        prepare(index);
        return screen_.run(game_, [&] {
            StepContext context{game_, screen_, line};
            command.handler(context);
        });
    }

    // Message boxes are problems when they are the program's reports of one;
    // the others are the line's own text or the end of the game. A missing
    // file only shows its message: the game goes on without it.
    void checkMessage(int index, const std::string& line, const Command& command,
                      const std::string& message) {
        if (isMissingFileMessage(message)) {
            const auto path = namedFile(line, command);
            warning(index, "нет файла «" + folder_.nameAsWritten(path.value_or("")) + "»" +
                               playerSees(message));
        } else if (message == text::kLabelNotFound) {
            error(index, missingLabel(line, index) + playerSees(message));
        } else if (isIndexMessage(message)) {
            error(index, "команда не выполнится" + playerSees(message));
        }
    }

    // Why a go-to line finds no label, and which label it may have meant.
    std::string missingLabel(const std::string& line, int32_t index) {
        if (labelOnFirstLine(line, index)) {
            return "метка " + labelOf(line) +
                   " стоит в первой строке сценария, а туда перейти нельзя";
        }
        const std::string name(columns(line, 6, 17));
        std::string message = "нет метки " + inQuotes(name);
        const auto meant = [&](std::size_t k) {
            return inQuotes(labels_.names[k]) + " из строки " +
                   std::to_string(fileLine(labels_.entries[k]));
        };
        for (std::size_t k = 0; k < labels_.names.size(); ++k) {
            const std::string& label = labels_.names[k];
            if (label.size() > name.size() && label.starts_with(name) &&
                label.find_first_not_of(' ', name.size()) == std::string::npos) {
                return message + " (у метки " + meant(k) + " в конце пробел)";
            }
            const std::string latin = lookAlikesNamed(name + label);
            if (!latin.empty() &&
                equalsFoldingLatin(withCyrillicTwins(name).substr(0, kLabelColumns),
                                   withCyrillicTwins(label))) {
                return message + " (в имени " + latin + ", а нужна русская буква: " + meant(k) +
                       ")";
            }
        }
        if (const auto near = nearest(name, labels_.names)) {
            return message + " (может быть, " + meant(*near) + "?)";
        }
        return message;
    }

    // The program path of the file a media line names: the picture and music
    // commands open the path they stored, cut to 200 characters; the sound
    // command stores nothing and uses the whole path.
    std::optional<std::string> namedFile(const std::string& line, const Command& command) const {
        const Scenario& s = game_.scenario;
        switch (command.kind) {
            case CommandKind::Background:
                return s.backgroundPath.str();
            case CommandKind::Foreground:
                return s.picturePath.str();
            case CommandKind::Music:
                return s.musicPath.str();
            case CommandKind::Sound:
                return programPath(s, textFrom(line, 6));
            default:
                return std::nullopt;
        }
    }

    void checkNamedFile(int index, const std::string& line, const Command& command) {
        const auto path = namedFile(line, command);
        if (!path) return;
        const NamedFile found = folder_.findPath(*path);
        folder_.warnAboutName(report_, file_, fileLine(index), found, *path);
        const MediaKind kind = command.kind == CommandKind::Music   ? MediaKind::Music
                               : command.kind == CommandKind::Sound ? MediaKind::Sound
                                                                    : MediaKind::Picture;
        folder_.reportIfUndecodable(report_, file_, fileLine(index), kind, found, *path,
                                    "здесь игра остановится с ошибкой");
    }

    // An operator that is none of the command's own makes the line do
    // nothing, or the condition never hold.
    void checkOperator(int index, const std::string& line, const Command& command) {
        if (command.handler != changeNumber && command.handler != condition) return;
        const auto kind = integerIn(columns(line, 6, 6));
        if (!kind || *kind < 0 || *kind > 5) return;
        if (command.handler == changeNumber) {
            const std::string_view op = columns(line, 10, 10);
            if (!op.empty() && kChangeOperators.find(op[0]) != std::string_view::npos) return;
            return error(index, "в 10-й колонке " + inQuotes(op) +
                                    " — не операция (есть + - * / =): строка ничего не изменит");
        }
        const std::string op(columns(line, 10, 11));
        const auto known = [](std::string_view text) {
            return std::find(kComparisons.begin(), kComparisons.end(), text) != kComparisons.end();
        };
        if (known(op)) return;
        std::string message = "в 10–11-й колонках " + inQuotes(op) +
                              " — не сравнение (есть == <> != >> << >= <=): условие никогда не "
                              "выполнится, всегда пойдёт вторая строка";
        const std::string reversed(op.rbegin(), op.rend());
        if (known(reversed)) message += "; может быть, " + inQuotes(reversed) + "?";
        if (op.size() == 2 && op[1] == ' ' && known(std::string(2, op[0])))
            message += "; может быть, " + inQuotes(std::string(2, op[0])) + "?";
        error(index, message);
    }

    // The program's search finds a label on line 0 of a script that starts
    // one line lower at line 1, where it can be reached.
    bool labelOnFirstLine(const std::string& line, int32_t index) {
        auto& lines = game_.scenario.scriptLines;
        std::shift_right(lines.begin(), lines.end(), 1);
        lines[0].clear();
        const BlockRun run = runBlock(*findCommand(line), line, index + 1);
        lines = script_;
        return run.nestedStep && run.after.labelJump == 1;
    }

    // A label line is reached by the go-to line that names it: the same line
    // with the go-to code in columns 1-3.
    void checkLabelLine(int index, const std::string& line) {
        if (index == 0) return;  // reported where a go-to line names it
        const std::string goTo = codeBytes(commandOfKind(CommandKind::GoToLabel)) + line.substr(3);
        const BlockRun run = runBlock(*findCommand(goTo), goTo, index);
        const int32_t target = run.nestedStep ? run.after.labelJump : 0;
        if (target == index) return;
        if (target == 0) {
            warning(index, "метку " + labelOf(line) +
                               " скрывает такая же метка в первой строке сценария, сюда перейти "
                               "нельзя");
        } else {
            warning(index, "метка " + labelOf(line) + " уже есть в строке " +
                               std::to_string(fileLine(target)) + ", переходы к ней идут туда");
        }
    }

    // The lines that the answers run are where the choice panel's OK puts
    // tpos; the lines before the first of them are the answers. A hidden
    // answer's line is never run.
    void checkChoiceBlock(int index) {
        const ChoicePanel panel = screen_.choicePanel();  // read before the OK closes it
        std::array<int32_t, kAnswers> reactions{};
        for (int answer = 1; answer <= kAnswers; ++answer) {
            prepare(index);
            const BlockRun run = screen_.run(game_, [&] { choiceOk(game_, screen_, answer); });
            reactions[static_cast<std::size_t>(answer - 1)] = run.after.tpos;
        }
        for (int32_t entry = index + 1; entry < reactions[0]; ++entry) {
            skip(entry);
        }
        for (std::size_t answer = 0; answer < kAnswers; ++answer) {
            if (!panel.shown[answer]) skip(reactions[answer]);
        }
        if (reactions[kAnswers - 1] >= kept_) {
            error(index,
                  "блок выбора (вопрос, четыре ответа, четыре реакции) выходит за конец "
                  "сценария");
            return;
        }
        checkAnswers(index, panel);
        checkReactions(index, panel, reactions);
        checkDroppedLines(index, reactions[kAnswers - 1], "вопроса");
    }

    // Answers cut short, and answers that look like script lines, as when a
    // question of fewer answers lacks its "-" lines.
    void checkAnswers(int index, const ChoicePanel& panel) {
        for (int n = 1; n <= kAnswers; ++n) {
            const auto k = static_cast<std::size_t>(n - 1);
            if (!panel.shown[k]) continue;
            const std::string& line = entryText(index + n);
            if (panel.answers[k] != cp1251ToUtf8(line)) {
                warning(index + n, "ответ " + std::to_string(n) +
                                       " длиннее 50 символов, игрок увидит только «" +
                                       panel.answers[k] + "»");
            }
            const Command* command = findCommand(line);
            if (command && command->kind != CommandKind::Comment && line.size() >= 5 &&
                (line[3] == ' ' || hasContinuationMark(line)) && line[4] == ' ') {
                warning(index + n, "ответ " + std::to_string(n) + " — строка " + inQuotes(line) +
                                       ", похожая на команду: если ответов меньше четырёх, "
                                       "вместо лишних пишутся строки «-»");
            }
        }
    }

    // A reaction line that is no command: with answers on the lines above
    // it, a fifth answer.
    void checkReactions(int index, const ChoicePanel& panel,
                        const std::array<int32_t, kAnswers>& reactions) {
        for (int n = 1; n <= kAnswers; ++n) {
            const int32_t reaction = reactions[static_cast<std::size_t>(n - 1)];
            if (!panel.shown[static_cast<std::size_t>(n - 1)] || findCommand(entryText(reaction)))
                continue;
            std::string cause = unknownCommand(entryText(reaction)) +
                                ": это строка-реакция на ответ " + std::to_string(n) +
                                " вопроса из строки " + std::to_string(fileLine(index));
            if (n == 1 && reaction == index + kReactions) {
                cause += "; похоже на пятый ответ, а у вопроса их не больше четырёх";
            }
            notACommand_[reaction] = cause;
        }
    }

    // Empty and comment lines inside a block are dropped when the script is
    // loaded: the lines after them move up and take other places in it.
    void checkDroppedLines(int index, int32_t last, std::string_view block) {
        for (int32_t entry = index + 1; entry <= last; ++entry) {
            for (int line = fileLine(entry - 1) + 1; line < fileLine(entry); ++line) {
                const std::string& text = source_.source[static_cast<std::size_t>(line - 1)];
                const bool empty = text.empty();
                report_.warning(file_, line,
                                std::string(empty ? "пустая строка" : "комментарий") +
                                    " внутри блока " + std::string(block) + " из строки " +
                                    std::to_string(fileLine(index)) + ": при загрузке " +
                                    (empty ? "она выбрасывается" : "он выбрасывается") +
                                    ", и строки блока сдвигаются: " + inQuotes(entryText(entry)) +
                                    " станет " + placeInBlock(index, entry, block));
            }
        }
    }

    static std::string placeInBlock(int index, int32_t entry, std::string_view block) {
        const int offset = entry - index;
        if (block != "вопроса")
            return offset == 1 ? "первой строкой-веткой" : "второй строкой-веткой";
        if (offset <= kAnswers) return "ответом " + std::to_string(offset);
        return "реакцией на ответ " + std::to_string(offset - kAnswers);
    }

    // The condition's resume position is its last branch line.
    void checkConditionBlock(int index, const InterpreterState& after) {
        if (after.uslnextpos >= kept_) {
            error(index, "блок условия (условие и две строки-ветки) выходит за конец сценария");
            return;
        }
        checkDroppedLines(index, after.uslnextpos, "условия");
    }

    // The scene switch has loaded its script over this one before it ran it.
    void noteScene(int index) {
        const std::string name = game_.scenario.scriptFile.str();
        const NamedFile scene = folder_.find(name);
        folder_.warnAboutName(report_, file_, fileLine(index), scene,
                              programPath(game_.scenario, name));
        scenes_.push_back(name);
        game_.scenario.scriptLines = script_;
    }

    const ScenarioFolder& folder_;
    Report& report_;
    std::string file_;
    Game game_;
    ProbeScreen screen_;
    int kept_ = 0;
    const std::array<std::string, kScriptLines>& script_;
    const ScriptFile& source_;
    std::array<bool, kScriptLines> skipped_{};
    std::map<int32_t, std::string> notACommand_;  // why a line that is no command is one
    Labels labels_;
    std::vector<std::string> scenes_;
};

}  // namespace

std::vector<std::string> checkScript(const ScenarioFolder& folder, Report& report,
                                     const ScriptFile& file) {
    return ScriptCheck(folder, report, file).run();
}

}  // namespace vkr::check
