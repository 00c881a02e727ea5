// One script file. Every line's own command block runs on a scratch game
// behind a screen that records what it shows, so that the fields read, the
// conversions, the messages and the errors are the program's own.

#include <algorithm>
#include <array>

#include "checker.h"
#include "interpreter/commands.h"
#include "interpreter/flow.h"
#include "probe_screen.h"
#include "scenario/messages.h"
#include "scenario/paths.h"
#include "scenario/scenario_files.h"
#include "script_file.h"

namespace vkr::check {
namespace {

constexpr int kAnswers = 4;

std::string quoted(std::string_view cp1251Text) {
    return "«" + cp1251ToUtf8(cp1251Text) + "»";
}
std::string playerSees(std::string_view message) {
    return ": игрок увидит «" + std::string(message) + "»";
}
// As the label and go-to-label lines name it (the command table's meaning).
std::string labelOf(std::string_view line) {
    return quoted(columns(line, 6, 17));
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

std::string unknownCommand(std::string_view line) {
    const std::string_view code = columns(line, 1, 3);
    std::string message = "неизвестная команда " + quoted(code) + ", строка ничего не сделает";
    std::string lower(code);
    for (char& c : lower) {
        c = foldFileNameChar(c);
    }
    if (const Command* command = findCommand(lower)) {
        message += " (команды пишутся строчными буквами: «" + std::string(command->name) + "»)";
    }
    return message;
}

class ScriptCheck {
  public:
    ScriptCheck(const ScenarioFolder& folder, Report& report, const ScriptFile& file)
        : folder_(folder), report_(report), file_(file.name), script_(file.lines), source_(file) {
        game_.scenario = folder.scenario();
        game_.player.autosave = false;  // a check writes nothing into the scenario
        game_.scenario.scriptLines = script_;
        kept_ = file.kept;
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
        const std::string& line = script_[static_cast<std::size_t>(index)];
        const Command* command = findCommand(line);
        if (!command) return error(index, unknownCommand(line));
        if (command->kind == CommandKind::Label) return checkLabelLine(index, line);
        if (!command->handler) return;
        const BlockRun run = runBlock(*command, line, index);
        for (const std::string& message : run.messages) {
            checkMessage(index, line, *command, message);
        }
        // An error ends the step: the program goes no further with this line.
        if (run.failure != Failure::None) return error(index, failureText(run));
        if (run.messages.empty()) checkNamedFile(index, line, *command);
        if (command->kind == CommandKind::Question) checkChoiceBlock(index);
        if (command->kind == CommandKind::Condition) checkConditionBlock(index, run.after);
        if (command->kind == CommandKind::SceneSwitch) noteScene(index);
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
    // the others are the line's own text or the end of the game.
    void checkMessage(int index, const std::string& line, const Command& command,
                      const std::string& message) {
        if (isMissingFileMessage(message)) {
            const auto path = namedFile(line, command);
            error(index, "нет файла «" + folder_.nameAsWritten(path.value_or("")) + "»" +
                             playerSees(message));
        } else if (message == text::kLabelNotFound) {
            error(index, (labelOnFirstLine(line, index)
                              ? "метка " + labelOf(line) +
                                    " стоит в первой строке сценария, а туда перейти нельзя"
                              : "нет метки " + labelOf(line)) +
                             playerSees(message));
        } else if (isIndexMessage(message)) {
            error(index, "команда не выполнится" + playerSees(message));
        }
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
        folder_.warnIfUndecodable(report_, file_, fileLine(index), kind, found, *path,
                                  "здесь игра остановится с ошибкой");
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
        std::array<bool, kAnswers> shown{};  // read before the OK closes the panel
        for (int answer = 1; answer <= kAnswers; ++answer) {
            shown[static_cast<std::size_t>(answer - 1)] = screen_.answerShown(answer);
        }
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
            if (!shown[answer]) skip(reactions[answer]);
        }
        if (reactions[kAnswers - 1] >= kept_) {
            error(index,
                  "блок выбора (вопрос, четыре ответа, четыре реакции) выходит за конец "
                  "сценария");
        }
    }

    // The condition's resume position is its last branch line.
    void checkConditionBlock(int index, const InterpreterState& after) {
        if (after.uslnextpos >= kept_) {
            error(index, "блок условия (условие и две строки-ветки) выходит за конец сценария");
        }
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
    std::vector<std::string> scenes_;
};

}  // namespace

std::vector<std::string> checkScript(const ScenarioFolder& folder, Report& report,
                                     const ScriptFile& file) {
    return ScriptCheck(folder, report, file).run();
}

}  // namespace vkr::check
