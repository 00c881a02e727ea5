// SPDX-License-Identifier: GPL-2.0-or-later
#include "story_graph.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "checker.h"
#include "interpreter/commands.h"
#include "interpreter/flow.h"
#include "interpreter/game.h"
#include "number_probe.h"
#include "script_file.h"
#include "story_map.h"

namespace vkr::check {
namespace {

// Turns a finished StoryMap into DOT text. The writer first counts how many distinct points lead
// to each point and only then joins running lines into blocks, because the joining reads those
// counts. Writing goes through the clusters, the ends and error nodes, the missing labels and
// lastly the edges. Edges name their nodes through the same line-to-block table as the clusters,
// so an edge from a line in the middle of a block starts at that block's node. Lines no way runs
// are drawn from the script text, without edges.
constexpr std::size_t kShownCharacters = 48;
constexpr std::size_t kShownAnswer = 24;

// At most `limit` characters of a UTF-8 text, with "…" when cut.
std::string shortened(const std::string& utf8, std::size_t limit) {
    std::size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a cut falls before a
    // whole character.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        // The count is compared before it grows: with a limit of 2, "абв" is cut at "в", while
        // "аб" comes back whole.
        if (characters++ == limit) return utf8.substr(0, i) + "…";
    }
    return utf8;
}

// Line breaks pass through unchanged. DOT's own escapes such as \l must be appended after this
// call, or their backslash would be doubled.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string dotQuoted(const std::string& text) {
    return "\"" + escaped(text) + "\"";
}

// The lines of a file no way runs, in blocks that each start at a label or
// after a line that runs; the answers of a question reached are not among them.
std::vector<std::pair<int32_t, int32_t>> unreachedBlocks(const ScriptFile& file,
                                                         const StoryMap* map) {
    std::vector<std::pair<int32_t, int32_t>> blocks;
    bool open = false;
    for (int32_t e = 0; e < file.kept; ++e) {
        // Without a map no line counts as running, so all kept lines of the file come out as
        // unreached.
        const bool runs = map && (map->runs(file.id, e) || map->isQuestionData(file.id, e));
        if (runs) {
            open = false;
            continue;
        }
        if (!open || kindOf(file.lines[static_cast<std::size_t>(e)]) == CommandKind::Label) {
            blocks.push_back({e, e});
            open = true;
        }
        blocks.back().second = e;
    }
    return blocks;
}

// Holds references only, so the scripts, the map and the list of unopened files must outlive it.
class GraphWriter {
  public:
    GraphWriter(const ScriptLibrary& scripts, const StoryMap& map,
                const std::vector<ScriptFile>& unopened)
        : scripts_(scripts), map_(map), unopened_(unopened) {
        // A pair of points occurs once here however many moves join it: three answers that lead to
        // one line add 1 to its count, not 3.
        for (const auto& [from, targets] : map_.edges()) {
            for (const auto& [to, how] : targets) {
                ++predecessors_[to];
            }
        }
        usesEnd_ = predecessors_.count({MapPoint::Kind::End}) > 0;
        // Must come after the counting above, since joins() reads predecessors_.
        for (const auto& file : scripts_.files()) {
            blocksOf(*file);
        }
    }

    void write(std::ostream& out, const std::string& title) {
        out << "digraph " << dotQuoted(title) << " {\n"
            << "  graph [label=" << dotQuoted(title)
            << ", labelloc=t, fontname=\"DejaVu Sans\", fontsize=14, rankdir=TB];\n"
            << "  node [shape=box, style=rounded, fontname=\"DejaVu Sans\", fontsize=9];\n"
            << "  edge [fontname=\"DejaVu Sans\", fontsize=8];\n"
            << "  start [shape=circle, style=filled, fillcolor=\"#c8f0c8\", label=\"начало\"];\n";
        for (const auto& file : scripts_.files()) {
            writeCluster(out, *file);
        }
        for (const ScriptFile& file : unopened_) {
            writeUnopened(out, file);
        }
        // Declared only when some way ends there; otherwise a lone circle would hang in the
        // drawing.
        if (usesEnd_) out << "  end [shape=doublecircle, label=\"конец\"];\n";
        // An error point carries the file and entry of the failed line but has its own kind, so
        // its "x" name does not clash with the "f" name of the block.
        for (const auto& [point, message] : map_.errors()) {
            out << "  " << nodeId(point) << " [shape=octagon, color=red, fontcolor=red, label="
                << dotQuoted("игра остановится:\n" + shortened(message, kShownCharacters))
                << "];\n";
        }
        writeMissingLabels(out);
        writeEdges(out);
        out << "}\n";
    }

  private:
    const std::string& text(const MapPoint& p) const {
        return scripts_.byId(p.file)->lines[static_cast<std::size_t>(p.entry)];
    }
    CommandKind kindAt(const MapPoint& p) const { return kindOf(text(p)); }

    // The next line joins a block when it alone follows, follows only this
    // line and is no label.
    bool joins(const MapPoint& line, const MapPoint& next) const {
        // Called only for neighbouring lines of one file that both run. Conditions and questions
        // close their block even with a single way on, so that the edge with their "да", "нет" or
        // answer text is drawn.
        const auto targets = map_.edges().find(line);
        if (targets == map_.edges().end() || targets->second.size() != 1) return false;
        if (targets->second.begin()->first != next) return false;
        const auto from = predecessors_.find(next);
        return from != predecessors_.end() && from->second == 1 &&
               kindAt(next) != CommandKind::Label && kindAt(line) != CommandKind::Condition &&
               kindAt(line) != CommandKind::Question;
    }

    void blocksOf(const ScriptFile& file) {
        for (int32_t e = 0; e < file.kept; ++e) {
            const MapPoint line = MapPoint::line(file.id, e);
            if (!map_.runs(file.id, e)) continue;
            const MapPoint before = MapPoint::line(file.id, e - 1);
            if (e > 0 && map_.runs(file.id, e - 1) && joins(before, line)) {
                blockOf_[line] = blockOf_[before];
                blocks_[blockOf_[line]].last = line;
            } else {
                blockOf_[line] = line;
                blocks_[line] = {line, line};
            }
        }
    }

    std::string nodeId(const MapPoint& p) const {
        switch (p.kind) {
            case MapPoint::Kind::Start:
                return "start";
            case MapPoint::Kind::End:
                return "end";
            case MapPoint::Kind::PastEnd:
                return "f" + std::to_string(p.file) + "_past";
            case MapPoint::Kind::Error:
                return "x" + std::to_string(p.file) + "_" + std::to_string(p.entry);
            case MapPoint::Kind::Line:
                break;
        }
        const MapPoint& block = blockOf_.at(p);
        return "f" + std::to_string(block.file) + "_" + std::to_string(block.entry);
    }

    // A line of a node's label, escaped, ending left-aligned.
    static std::string shownLine(const ScriptFile& file, int32_t entry) {
        // The order matters: conversion comes first because shortened() counts UTF-8 characters,
        // and escaping comes after the cut so that no escape pair is split. The closing \l stays
        // outside escaped() to reach Graphviz as its own escape.
        return escaped(std::to_string(file.fileLine(entry)) + ": " +
                       shortened(cp1251ToUtf8(file.lines[static_cast<std::size_t>(entry)]),
                                 kShownCharacters)) +
               "\\l";
    }

    // The first and the last line of a block, with "…" between when there
    // are more.
    std::string blockLabel(const ScriptFile& file, int32_t first, int32_t last) const {
        std::string label = shownLine(file, first);
        if (last != first) {
            if (last > first + 1) label += "…\\l";
            label += shownLine(file, last);
        }
        return label;
    }

    // Graphviz draws a frame only round subgraphs whose names begin with "cluster".
    void writeCluster(std::ostream& out, const ScriptFile& file) {
        out << "  subgraph cluster_" << file.id << " {\n"
            << "    label=" << dotQuoted(file.name) << "; style=rounded; color=gray60;\n";
        for (const auto& [first, block] : blocks_) {
            if (first.file != file.id) continue;
            std::string attributes =
                "label=\"" + blockLabel(file, first.entry, block.last.entry) + "\"";
            // A question can only be the last line of its block, because joins() refuses to go on
            // past one.
            if (kindAt(block.last) == CommandKind::Question)
                attributes += ", style=\"rounded,filled\", fillcolor=\"#dde8ff\"";
            if (stops(first, block.last)) attributes += ", color=red, penwidth=2";
            out << "    " << nodeId(first) << " [" << attributes << "];\n";
        }
        // The point has a file but no entry, so all ways that run off the end of one file meet in
        // one node.
        const MapPoint past{MapPoint::Kind::PastEnd, file.id};
        if (predecessors_.count(past)) {
            out << "    " << nodeId(past)
                << " [shape=octagon, color=red, fontcolor=red, label=\"конец файла\\nбез «кон» и "
                   "«вык»\"];\n";
        }
        writeUnreached(out, file, "cluster_" + std::to_string(file.id) + "_unreached",
                       "сюда не ведёт ни один путь", "u" + std::to_string(file.id) + "_");
        out << "  }\n";
    }

    // The way back at the line where a part that goes round for ever closes.
    bool closesLoop(const MapPoint& from, const MapPoint& to) const {
        // A loop with several closing lines is listed once for each of them, with the same set of
        // lines, so both parts of the test must hold for the same entry.
        for (const StoryMap::EndlessLoop& loop : map_.endlessLoops()) {
            if (loop.closes == from && loop.lines.count(to)) return true;
        }
        return false;
    }

    // A block where the game stops: its last line fails.
    bool stops(const MapPoint& first, const MapPoint& last) const {
        // Error points keep the entry of the failed line: one at entry 7 marks the block 5 to 7.
        for (const auto& [point, message] : map_.errors()) {
            if (point.file == first.file && point.entry >= first.entry && point.entry <= last.entry)
                return true;
        }
        return false;
    }

    // The lines no way runs, apart and greyed.
    void writeUnreached(std::ostream& out, const ScriptFile& file, const std::string& cluster,
                        const std::string& why, const std::string& ids) const {
        // A file from the unopened list gets no map, so the map is not asked about its id.
        const auto blocks = unreachedBlocks(file, unopened(file) ? nullptr : &map_);
        // Leaves before anything is written, so a file that runs in full gets no empty grey frame.
        if (blocks.empty()) return;
        out << "    subgraph " << cluster << " {\n"
            << "      label=" << dotQuoted(why)
            << "; style=\"rounded,dashed\"; color=gray70; fontcolor=gray45;\n"
            << "      node [color=gray70, fontcolor=gray45];\n";
        for (const auto& [first, last] : blocks) {
            out << "      " << ids << first << " [label=\"" << blockLabel(file, first, last)
                << "\"];\n";
        }
        out << "    }\n";
    }

    // Compares addresses, not names: a copy of a listed file would not be recognised.
    bool unopened(const ScriptFile& file) const {
        return std::any_of(unopened_.begin(), unopened_.end(),
                           [&](const ScriptFile& f) { return &f == &file; });
    }

    // A script file no scene switch that runs opens: its own cluster, greyed.
    void writeUnopened(std::ostream& out, const ScriptFile& file) const {
        // The position in the list serves as the number, so the file must be an element of
        // unopened_ itself.
        const std::string number = std::to_string(&file - unopened_.data());
        out << "  subgraph cluster_unopened_" << number << " {\n"
            << "    label=" << dotQuoted(file.name + ": его не открывает ни одна «сцн»")
            << "; style=\"rounded,dashed\"; color=gray70; fontcolor=gray45;\n";
        writeUnreached(out, file, "cluster_unopened_" + number + "_lines", "не выполняется",
                       "n" + number + "_");
        out << "  }\n";
    }

    // A go-to line whose label is not there: the message, in red, beside the
    // way the game goes on.
    void writeMissingLabels(std::ostream& out) const {
        for (const auto& [line, block] : blockOf_) {
            if (kindAt(line) != CommandKind::GoToLabel) continue;
            const ScriptFile& file = *scripts_.byId(line.file);
            // A scratch game with the lines of this one file, so the label is looked for there and
            // not among lines left by a file loaded earlier.
            Game game;
            game.scenario.scriptLines = file.lines;
            const std::string name(columns(text(line), 6, 17));
            // The lookup takes the name in the script's own encoding; it becomes UTF-8 only for
            // the drawing. A result of 0 means that there is no such label.
            if (findLabel(game, name) != 0) continue;
            const std::string id =
                "m" + std::to_string(line.file) + "_" + std::to_string(line.entry);
            out << "  " << id << " [shape=note, color=red, fontcolor=red, label="
                << dotQuoted("нет метки «" + cp1251ToUtf8(name) + "»") << "];\n"
                << "  " << nodeId(line) << " -> " << id << " [color=red, style=dashed];\n";
        }
    }

    std::string edgeLabel(const MapPoint& from, const MapPoint& to,
                          const std::set<MapEdge>& how) const {
        std::vector<std::string> parts;
        // Several moves can share one edge: answers 1 and 3 that lead to the same line give two
        // lines of text on it.
        for (const MapEdge& edge : how) {
            if (edge.move == Move::Answer) {
                const auto answers = map_.answers().find(from);
                const std::string text =
                    answers == map_.answers().end()
                        ? std::string()
                        : answers->second[static_cast<std::size_t>(edge.answer - 1)];
                parts.push_back(std::to_string(edge.answer) + ": " + shortened(text, kShownAnswer));
            } else if (edge.move == Move::Name) {
                parts.push_back("имя");
            }
        }
        // A condition that holds goes on to the next line, one that fails skips it: from entry 10,
        // "да" leads to 11 and "нет" to 12. Entries are comparable only within one file.
        if (from.kind == MapPoint::Kind::Line && to.kind == MapPoint::Kind::Line &&
            to.file == from.file && kindAt(from) == CommandKind::Condition) {
            if (to.entry == from.entry + 1) parts.push_back("да");
            if (to.entry == from.entry + 2) parts.push_back("нет");
        }
        std::string label;
        for (const std::string& part : parts) {
            label += (label.empty() ? "" : "\n") + part;
        }
        return label;
    }

    void writeEdges(std::ostream& out) {
        std::set<std::pair<std::string, std::string>> written;
        for (const auto& [from, targets] : map_.edges()) {
            for (const auto& [to, how] : targets) {
                // Steps inside a block are not drawn, but a jump back within it is: in the block 4
                // to 6, 5 to 6 is left out and 6 to 4 becomes an edge from the node to itself. The
                // kinds are tested first because only lines are in blockOf_.
                const bool inside =
                    from.kind == MapPoint::Kind::Line && to.kind == MapPoint::Kind::Line &&
                    blockOf_.at(from) == blockOf_.at(to) && to.entry == from.entry + 1;
                if (inside) continue;
                std::string label = edgeLabel(from, to, how);
                const bool goesRound = closesLoop(from, to);
                if (goesRound)
                    label += std::string(label.empty() ? "" : "\n") + "по кругу без конца";
                // Dashed when the Next button is the only way along this edge.
                const bool byNext = how.size() == 1 && how.begin()->move == Move::Next;
                out << "  " << nodeId(from) << " -> " << nodeId(to);
                std::string attributes;
                if (!label.empty()) attributes += "label=" + dotQuoted(label);
                if (byNext)
                    attributes += std::string(attributes.empty() ? "" : ", ") + "style=dashed";
                if (to.kind == MapPoint::Kind::PastEnd || to.kind == MapPoint::Kind::Error)
                    attributes += std::string(attributes.empty() ? "" : ", ") + "color=red";
                // Never meets the red above: a loop holds only points of kind Line, and red needs
                // the end of a file or an error.
                if (goesRound)
                    attributes += std::string(attributes.empty() ? "" : ", ") +
                                  "color=\"#d07000\", fontcolor=\"#d07000\"";
                if (!attributes.empty()) out << " [" << attributes << "]";
                out << ";\n";
            }
        }
    }

    struct Block {
        MapPoint first;
        MapPoint last;
    };

    const ScriptLibrary& scripts_;
    const StoryMap& map_;
    const std::vector<ScriptFile>& unopened_;
    // How many distinct points lead to a point; one that nothing leads to is absent.
    std::map<MapPoint, int> predecessors_;
    // From each running line to the first line of its block; a first line maps to itself.
    std::map<MapPoint, MapPoint> blockOf_;
    // By the first line of the block.
    std::map<MapPoint, Block> blocks_;
    bool usesEnd_ = false;
};

}  // namespace

bool writeStoryGraph(const ScenarioFolder& folder, std::ostream& out) {
    const ScenarioStory story(folder);
    if (!story.map) return false;
    // Must follow the building of the story, which opens the scripts that this list is compared
    // with.
    const std::vector<ScriptFile> unopened = unopenedScriptFiles(folder, story.scripts);
    GraphWriter(story.scripts, *story.map, unopened)
        .write(out, cp1251ToUtf8(folder.scenario().scenarioFolder));
    return true;
}

}  // namespace vkr::check
