#include "story_graph.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "checker.h"
#include "interpreter/commands.h"
#include "number_probe.h"
#include "script_file.h"
#include "story_map.h"

namespace vkr::check {
namespace {

constexpr std::size_t kShownCharacters = 48;
constexpr std::size_t kShownAnswer = 24;

// At most `limit` characters of a UTF-8 text, with "…" when cut.
std::string shortened(const std::string& utf8, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (characters++ == limit) return utf8.substr(0, i) + "…";
    }
    return utf8;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string quoted(const std::string& text) {
    return "\"" + escaped(text) + "\"";
}

class GraphWriter {
  public:
    GraphWriter(const ScriptLibrary& scripts, const StoryMap& map) : scripts_(scripts), map_(map) {
        for (const auto& [from, targets] : map_.edges()) {
            for (const auto& [to, how] : targets) {
                ++predecessors_[to];
            }
        }
        usesEnd_ = predecessors_.count({MapPoint::Kind::End}) > 0;
        for (const auto& file : scripts_.files()) {
            blocksOf(*file);
        }
    }

    void write(std::ostream& out, const std::string& title) {
        out << "digraph " << quoted(title) << " {\n"
            << "  graph [label=" << quoted(title)
            << ", labelloc=t, fontname=\"DejaVu Sans\", fontsize=14, rankdir=TB];\n"
            << "  node [shape=box, style=rounded, fontname=\"DejaVu Sans\", fontsize=9];\n"
            << "  edge [fontname=\"DejaVu Sans\", fontsize=8];\n"
            << "  start [shape=circle, label=\"начало\"];\n";
        for (const auto& file : scripts_.files()) {
            writeCluster(out, *file);
        }
        if (usesEnd_) out << "  end [shape=doublecircle, label=\"конец\"];\n";
        for (const auto& [point, message] : map_.errors()) {
            out << "  " << nodeId(point) << " [shape=octagon, color=red, label="
                << quoted("ошибка:\n" + shortened(message, kShownCharacters)) << "];\n";
        }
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
    std::string shownLine(const MapPoint& p) const {
        return escaped(std::to_string(scripts_.byId(p.file)->fileLine(p.entry)) + ": " +
                       shortened(cp1251ToUtf8(text(p)), kShownCharacters)) +
               "\\l";
    }

    void writeCluster(std::ostream& out, const ScriptFile& file) {
        out << "  subgraph cluster_" << file.id << " {\n"
            << "    label=" << quoted(file.name) << "; style=rounded; color=gray60;\n";
        for (const auto& [first, block] : blocks_) {
            if (first.file != file.id) continue;
            std::string label = shownLine(block.first);
            if (block.last != block.first) {
                if (block.last.entry > block.first.entry + 1) label += "…\\l";
                label += shownLine(block.last);
            }
            out << "    " << nodeId(first) << " [label=\"" << label << "\""
                << (kindAt(block.last) == CommandKind::Question
                        ? ", style=\"rounded,filled\", fillcolor=\"#dde8ff\""
                        : "")
                << "];\n";
        }
        const MapPoint past{MapPoint::Kind::PastEnd, file.id};
        if (predecessors_.count(past)) {
            out << "    " << nodeId(past)
                << " [shape=octagon, color=red, label=\"конец файла\\nбез «кон» и «вык»\"];\n";
        }
        out << "  }\n";
    }

    std::string edgeLabel(const MapPoint& from, const MapPoint& to,
                          const std::set<MapEdge>& how) const {
        std::vector<std::string> parts;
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
                const bool inside =
                    from.kind == MapPoint::Kind::Line && to.kind == MapPoint::Kind::Line &&
                    blockOf_.at(from) == blockOf_.at(to) && to.entry == from.entry + 1;
                if (inside) continue;
                const std::string label = edgeLabel(from, to, how);
                const bool byNext = how.size() == 1 && how.begin()->move == Move::Next;
                out << "  " << nodeId(from) << " -> " << nodeId(to);
                std::string attributes;
                if (!label.empty()) attributes += "label=" + quoted(label);
                if (byNext)
                    attributes += std::string(attributes.empty() ? "" : ", ") + "style=dashed";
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
    std::map<MapPoint, int> predecessors_;
    std::map<MapPoint, MapPoint> blockOf_;
    std::map<MapPoint, Block> blocks_;
    bool usesEnd_ = false;
};

}  // namespace

bool writeStoryGraph(const ScenarioFolder& folder, std::ostream& out) {
    const ScenarioStory story(folder);
    if (!story.map) return false;
    GraphWriter(story.scripts, *story.map)
        .write(out, cp1251ToUtf8(folder.scenario().scenarioFolder));
    return true;
}

}  // namespace vkr::check
