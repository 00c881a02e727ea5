// SPDX-License-Identifier: GPL-2.0-or-later
// The warnings of the story's map, each at the line where the author can see
// it, in the order of the files and their lines.

#include <algorithm>
#include <map>

#include "checker.h"
#include "interpreter/commands.h"
#include "interpreter/load.h"
#include "number_probe.h"
#include "scenario/messages.h"
#include "scenario/paths.h"
#include "script_file.h"
#include "story_map.h"
#include "transcript_screen.h"

namespace vkr::check {
namespace {

namespace fs = std::filesystem;

// Pads to two digits: 7 gives "07", 12 gives "12".
std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The words are in the dative, to follow the "к " that the caller puts before them; linesOf() has
// its own nominative form.
std::string linesText(int first, int last) {
    return first == last ? "строке " + std::to_string(first)
                         : "строкам " + std::to_string(first) + "–" + std::to_string(last);
}

// Whether the title starts the slide show, as the scenario's load leaves it:
// then the show turns the pages itself and an album may go round for ever.
bool startsSlideShow(const ScenarioFolder& folder) {
    // A stream without a buffer drops everything written to it, so the trial load prints nothing.
    static std::ostream nowhere(nullptr);
    TranscriptScreen screen(nowhere);
    Game game;
    game.scenario = folder.scenario();
    try {
        // An error ends the load but not the check: slideShow is then judged by whatever value it
        // had when the load stopped.
        loadScenario(game, screen);
    } catch (const Error&) {
    }
    return game.slides.slideShow == 1;
}

class StoryCheck {
  public:
    StoryCheck(const ScenarioFolder& folder, Report& report, ScriptLibrary& scripts,
               const ScriptFile& main, const TableLines& tables)
        : folder_(folder),
          report_(report),
          scripts_(scripts),
          main_(main),
          tables_(tables),
          numbers_(folder.scenario()),
          map_(folder, scripts, main, numbers_) {}

    // runsOffTheEnd() has to come before errorsOfTheWay(), which passes over a line that already
    // has an error in the report; the other way round, one line could get both messages.
    void run() {
        for (const auto& file : scripts_.files()) {
            if (file->id == main_.id || reachesFile(*file)) {
                unreachedLines(*file);
            } else {
                warn(*file, 0,
                     "ни одна команда «сцн», до которой доходит игра, не открывает "
                     "этот файл сценария");
            }
        }
        unopenedScripts();
        if (!startsSlideShow(folder_)) endlessParts();
        runsOffTheEnd();
        errorsOfTheWay();
        numbersUse();
    }

  private:
    const ScriptFile& file(int id) const { return *scripts_.byId(id); }
    std::string lineText(const ScriptFile& f, int32_t entry) const {
        return f.lines[static_cast<std::size_t>(entry)];
    }

    void warn(const ScriptFile& f, int line, const std::string& message) {
        report_.warning(f.name, line, message);
    }
    // The point must be a kept entry of an opened file: both the file id and the entry are used as
    // indexes without a check.
    void warnAt(const MapPoint& point, const std::string& message) {
        const ScriptFile& f = file(point.file);
        warn(f, f.fileLine(point.entry), message);
    }

    // Finds the first reached point at or after entry 0 of the file. If only entry 12 is reached,
    // the search still lands on it; if no line is, it lands on a point of another file or kind, or
    // on the end.
    bool reachesFile(const ScriptFile& f) const {
        const auto from = map_.reached().lower_bound(MapPoint::line(f.id, 0));
        return from != map_.reached().end() && from->file == f.id &&
               from->kind == MapPoint::Kind::Line;
    }

    // Runs of lines that no way runs, each from its first line or label;
    // the answers of a question reached are no lines that run.
    void unreachedLines(const ScriptFile& f) {
        // A negative first means that no run is open; last has a meaning only while one is.
        int32_t first = -1;
        int32_t last = -1;
        // Reports the open run and clears it. With no run open it does nothing, so the loop may
        // call it at every line that runs.
        const auto close = [&] {
            if (first < 0) return;
            // lineText() returns a copy; binding it to a const reference keeps that copy alive
            // until the end of the lambda.
            const std::string& line = lineText(f, first);
            const std::string range = linesText(f.fileLine(first), f.fileLine(last));
            if (kindOf(line) == CommandKind::Label) {
                // A run that starts with a label is reported by the label's name, converted
                // because script lines are held in Windows-1251 while messages are UTF-8.
                warn(f, f.fileLine(first),
                     "к метке «" + cp1251ToUtf8(columns(line, 6, 17)) +
                         "» не ведёт ни один путь от начала игры, " +
                         (first == last
                              ? "она не выполнится"
                              : "не выполнятся и строки до " + std::to_string(f.fileLine(last))));
            } else {
                warn(f, f.fileLine(first),
                     "к " + range + " не ведёт ни один путь от начала игры, " +
                         (first == last ? "она не выполнится" : "они не выполнятся"));
            }
            first = -1;
        };
        for (int32_t e = 0; e < f.kept; ++e) {
            if (map_.runs(f.id, e)) {
                close();
                continue;
            }
            // Answers neither end a run nor stretch it. If entries 3 and 5 never run and entry 4
            // is an answer, the run is 3 to 5; without entry 5 it would end at 3.
            if (map_.isQuestionData(f.id, e)) continue;
            // A label opens a run of its own, so each label that is never reached gets its own
            // warning instead of vanishing inside a longer range.
            if (first >= 0 && kindOf(lineText(f, e)) == CommandKind::Label) close();
            if (first < 0) first = e;
            last = e;
        }
        // A run that lasts to the end of the file has no later line to close it.
        close();
    }

    // Script files of the folder that nothing opens.
    void unopenedScripts() {
        for (const ScriptFile& script : unopenedScriptFiles(folder_, scripts_)) {
            report_.warning(script.name, 0,
                            "ни одна команда «сцн», до которой доходит игра, не открывает "
                            "этот файл сценария");
        }
    }

    // Each part that goes round for ever, at the line where it closes.
    void endlessParts() {
        for (const StoryMap::EndlessLoop& loop : map_.endlessLoops()) {
            warnAt(loop.closes, "отсюда игра уходит по кругу без конца (" + linesOf(loop) +
                                    "): из них нет пути ни к «кон», ни к «вык», ни к вопросу");
        }
    }

    // "строки 10–20" of the file where the loop closes, then those of others.
    std::string linesOf(const StoryMap::EndlessLoop& loop) const {
        std::map<int, std::pair<int, int>> spans;  // file: first and last line
        for (const MapPoint& p : loop.lines) {
            const int line = file(p.file).fileLine(p.entry);
            // Starts the span at this line if the file is new, and otherwise finds the one already
            // there; the two steps below then widen it in either case.
            const auto [at, added] = spans.emplace(p.file, std::pair(line, line));
            at->second.first = std::min(at->second.first, line);
            at->second.second = std::max(at->second.second, line);
        }
        const auto span = [](std::pair<int, int> s) {
            return s.first == s.second
                       ? "строка " + std::to_string(s.first)
                       : "строки " + std::to_string(s.first) + "–" + std::to_string(s.second);
        };
        // at() throws for a missing key, so the loop's lines must include one from the file where
        // it closes. That file comes first and is left unnamed, since the warning is already
        // placed in it.
        std::string text = span(spans.at(loop.closes.file));
        for (const auto& [f, s] : spans) {
            if (f != loop.closes.file) text += ", " + span(s) + " файла «" + file(f).name + "»";
        }
        return text;
    }

    // A file that ends without "кон" or "вык" ends the game, unless a longer
    // file loaded before it left its lines behind: then they run.
    void runsOffTheEnd() {
        // Looks at single steps between points of the map. A step to PastEnd is an error, as
        // nothing is left to run; a step into another file's leftover lines is only a warning.
        for (const auto& [from, targets] : map_.edges()) {
            if (from.kind != MapPoint::Kind::Line) continue;
            const ScriptFile& here = file(from.file);
            for (const auto& [to, how] : targets) {
                if (to.kind == MapPoint::Kind::PastEnd) {
                    report_.error(here.name, here.fileLine(from.entry),
                                  "после этой строки файл кончается, а «кон» или «вык» так и не "
                                  "встретились: игрок увидит «" +
                                      std::string(text::kScriptLimit) + "»");
                } else if (to.kind == MapPoint::Kind::Line && to.file != from.file &&
                           to.entry >= here.kept && to.entry == from.entry + 1) {
                    // The next entry lies past what this file filled and belongs to another file.
                    // If this file keeps 5 entries and an earlier one kept 8, the step from entry
                    // 4 goes to entry 5 of the earlier file. Later steps among the leftovers stay
                    // within that file, so they don't match again.
                    const ScriptFile& left = file(to.file);
                    warn(here, here.fileLine(from.entry),
                         "после этой строки файл кончается, но игра пойдёт дальше: в памяти "
                         "остались строки файла «" +
                             left.name + "», загруженного раньше, и следующей выполнится его " +
                             "строка " + std::to_string(left.fileLine(to.entry)) + " «" +
                             cp1251ToUtf8(lineText(left, to.entry)) + "»");
                }
            }
        }
    }

    // Errors that only a way through the story meets (endless scene
    // switches); those of a line alone are reported with the line.
    void errorsOfTheWay() {
        for (const auto& [point, message] : map_.errors()) {
            // Without a file there is no line to report the error at.
            if (point.file < 0) continue;
            const ScriptFile& f = file(point.file);
            const int line = f.fileLine(point.entry);
            if (report_.hasError(f.name, line)) continue;
            // An empty message marks a stop with nothing to press rather than an error with words
            // of its own.
            report_.error(f.name, line,
                          message.empty() ? "здесь игра остановится: нажать будет нечего"
                                          : "игра остановится с ошибкой «" + message + "»");
        }
    }

    // First means first in the order of map_.reached(), not the order in which a player meets the
    // lines.
    struct SlotUse {
        std::optional<MapPoint> firstRead;
        std::optional<MapPoint> firstWrite;
    };

    // Gathers the uses of all slots before judging any, since a write may stand after the read it
    // serves or in another file. Only reached lines count: a number read solely by a line that
    // never runs is taken as unread.
    void numbersUse() {
        std::array<SlotUse, kSlots> slots;
        for (const MapPoint& point : map_.reached()) {
            if (point.kind != MapPoint::Kind::Line) continue;
            const NumberUse use = numbers_.use(file(point.file), point.entry);
            for (int s : use.reads) {
                // Later uses leave the slot alone, so the warning points at the earliest line.
                if (!slots[static_cast<std::size_t>(s)].firstRead)
                    slots[static_cast<std::size_t>(s)].firstRead = point;
            }
            for (int s : use.writes) {
                if (!slots[static_cast<std::size_t>(s)].firstWrite)
                    slots[static_cast<std::size_t>(s)].firstWrite = point;
            }
        }
        for (int s = 0; s < kSlots; ++s) {
            numberUse(s, slots[static_cast<std::size_t>(s)]);
        }
    }

    // Gives at most one warning per slot: read but never set, or set but never read. A tableLine
    // of 0 means that the table doesn't set the number. Items and variables share the slot range,
    // and slotIndex() turns a slot into its place in its own table.
    void numberUse(int slot, const SlotUse& use) {
        const bool item = isItemSlot(slot);
        const auto k = static_cast<std::size_t>(slotIndex(slot));
        const int tableLine = item ? tables_.item[k] : tables_.variable[k];
        const std::string& table = item ? tables_.inventory : tables_.variables;
        const std::string number = twoDigits(slotIndex(slot));
        // A named item is read by the inventory, which lists it while it is held.
        const bool read = use.firstRead || (item && tables_.named[k]);
        if (use.firstRead && !use.firstWrite && tableLine == 0) {
            warnAt(*use.firstRead,
                   item ? "строка читает количество предмета " + number +
                              ", но его не задаёт ни inventory.gmt, ни одна строка сценария: "
                              "оно всегда 0"
                        : "строка читает переменную " + number +
                              ", но её не задаёт ни variables.gmt, ни одна строка сценария: "
                              "она всегда 0");
        }
        // Nothing to say when the number is read, or when nothing sets it. Past this point a table
        // line or firstWrite exists, which is what allows firstWrite to be dereferenced below.
        if (read || (!use.firstWrite && tableLine == 0)) return;
        const std::string message =
            item ? "количество предмета " + number +
                       " задают, но его не читает ни одна строка сценария, а предмета без "
                       "имени нет и в инвентаре"
                 : "переменную " + number + " задают, но её не читает ни одна строка сценария";
        // When both the table and a script line set the number, the warning goes to the table.
        if (tableLine > 0) {
            report_.warning(table, tableLine, message);
        } else {
            warnAt(*use.firstWrite, message);
        }
    }

    const ScenarioFolder& folder_;
    Report& report_;
    ScriptLibrary& scripts_;
    const ScriptFile& main_;
    const TableLines& tables_;
    // Must stay declared before map_: members are initialized in the order of declaration, and the
    // constructor of map_ is handed numbers_.
    NumberProbe numbers_;
    StoryMap map_;
};

}  // namespace

// The checker lives for this one statement and holds its arguments by reference, so they need to
// outlast only the call. The story map is built in its constructor, before run() starts.
void checkStory(const ScenarioFolder& folder, Report& report, ScriptLibrary& scripts,
                const ScriptFile& main, const TableLines& tables) {
    StoryCheck(folder, report, scripts, main, tables).run();
}

}  // namespace vkr::check
