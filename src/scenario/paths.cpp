// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/paths.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

#include "scenario/errors.h"
#include "scenario/messages.h"

namespace vkr {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kScenaries = "scenaries\\";

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string_view> components(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isSeparator(text[i])) {
            if (i > start) parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Windows drops trailing blanks and dots of a name ("pic.jpg " opens pic.jpg).
std::string_view windowsName(std::string_view name) {
    if (name == "." || name == "..") return name;
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.remove_suffix(1);
    return name;
}

bool pathExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// A quick test that passes over most other names of a large folder: an
// ASCII first character is the same byte in every reading of a name.
bool mayBeSameName(std::string_view entry, std::string_view wanted) {
    const auto first = static_cast<unsigned char>(wanted.empty() ? 0x80 : wanted[0]);
    return first >= 0x80 || (!entry.empty() && foldLatin(entry[0]) == foldLatin(char(first)));
}

// The names of a folder, read without a path made for each, which counts
// in a folder of many thousands.
class FolderNames {
  public:
    explicit FolderNames(const fs::path& folder) : folder_(::opendir(folder.c_str())) {}
    ~FolderNames() {
        if (folder_) ::closedir(folder_);
    }
    FolderNames(const FolderNames&) = delete;
    FolderNames& operator=(const FolderNames&) = delete;

    // The next name, none at the end ("." and ".." are passed over).
    std::optional<std::string_view> next() {
        while (folder_) {
            const dirent* entry = ::readdir(folder_);
            if (!entry) return std::nullopt;
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") return name;
        }
        return std::nullopt;
    }

  private:
    DIR* folder_;
};

// Where the lookups of a scenario's files may read the names of a folder:
// inside the scenario's folder, and inside the "scenaries" folder that holds
// it when it is one (a scenario given by its path may lie in any folder). A
// file lies in reach inside the same two.
class Reach {
  public:
    Reach(const fs::path& scenario, const fs::path& holder, bool holderIsScenaries,
          const fs::path& linkedFrom)
        : scenario_(real(scenario)),
          scenaries_(holderIsScenaries ? real(holder) : fs::path()),
          linkedFrom_(linkedFrom.empty() ? fs::path() : real(linkedFrom)) {}

    bool mayList(const fs::path& folder) const {
        const fs::path path = real(folder);
        return within(path, scenario_, true) || within(path, scenaries_, true) ||
               within(path, linkedFrom_, true);
    }
    bool holds(const fs::path& file) const {
        const fs::path path = real(file);
        return within(path, scenario_, false) || within(path, scenaries_, false) ||
               within(path, linkedFrom_, false);
    }

  private:
    static fs::path real(const fs::path& path) {
        std::error_code error;
        fs::path resolved = fs::canonical(path, error);
        return error ? fs::path() : resolved;
    }
    static bool within(const fs::path& path, const fs::path& folder, bool orItself) {
        if (path.empty() || folder.empty()) return false;
        const auto [inPath, inFolder] =
            std::mismatch(path.begin(), path.end(), folder.begin(), folder.end());
        return inFolder == folder.end() && (orItself || inPath != path.end());
    }

    fs::path scenario_;
    fs::path scenaries_;  // none when the holder is no "scenaries" folder
    fs::path linkedFrom_;
};

// The entry of `folder` that Windows would open for `name`, if any; the
// folder's names are read only when it lies in reach (always without one).
std::optional<fs::path> findEntry(const fs::path& folder, std::string_view name,
                                  const Reach* reach) {
    const fs::path exact = folder / cp1251ToUtf8(name);
    if (pathExists(exact)) return exact;
    if (reach && !reach->mayList(folder)) return std::nullopt;
    const std::string_view wanted = windowsName(name);
    FolderNames names(folder);
    while (const auto bytes = names.next()) {
        if (!mayBeSameName(*bytes, wanted)) continue;
        // A name unpacked from a Windows archive keeps its Windows-1251 bytes.
        const std::string shown = utf8ToCp1251(hostNameToUtf8(std::string(*bytes)));
        if (sameFileName(windowsName(shown), wanted) || sameFileName(windowsName(*bytes), wanted))
            return folder / *bytes;
    }
    return std::nullopt;
}

fs::path resolveUnder(fs::path base, std::string_view relative, const Reach* reach = nullptr) {
    const std::vector<std::string_view> parts = components(relative);
    // Where the exact path exists, every step below finds its exact entry:
    // one look at the whole path instead of one at each of its folders.
    fs::path exact = base;
    for (std::string_view part : parts) {
        exact /= cp1251ToUtf8(part);
    }
    if (pathExists(exact)) return exact;
    bool found = true;
    for (std::string_view part : parts) {
        if (found) {
            if (auto entry = findEntry(base, part, reach)) {
                base = *entry;
                continue;
            }
            found = false;
        }
        base /= cp1251ToUtf8(part);
    }
    return base;
}

// The folder that holds the scenario: the one it was given in, or baseDir's
// "scenaries".
fs::path holderOf(const Scenario& scenario) {
    if (!scenario.scenariesDir.empty()) return scenario.scenariesDir;
    return resolveUnder(scenario.baseDir, "scenaries");
}

// The text's first component, and the rest after its separator.
std::pair<std::string_view, std::string_view> firstAndRest(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && !isSeparator(text[end]))
        ++end;
    return {text.substr(0, end), text.substr(std::min(end + 1, text.size()))};
}

// A path text below baseDir. "scenaries\\<folder>\\..." lies in the scenario's
// folder, "scenaries\\..." in the folder that holds it, wherever that is.
fs::path resolveBelowBase(const Scenario& scenario, std::string_view relative, const Reach* reach) {
    if (relative.size() < kScenaries.size() ||
        !sameFileName(relative.substr(0, kScenaries.size()), kScenaries)) {
        return resolveUnder(scenario.baseDir, relative, reach);
    }
    relative.remove_prefix(kScenaries.size());
    const auto [folder, rest] = firstAndRest(relative);
    if (sameFileName(folder, scenario.scenarioFolder.str()))
        return resolveUnder(scenarioFolderPath(scenario), rest, reach);
    return resolveUnder(holderOf(scenario), relative, reach);
}

}  // namespace

std::string programPath(const Scenario& scenario, std::string_view name) {
    return programPath(scenario, scenario.scenarioFolder, name);
}

std::string programPath(const Scenario& scenario, std::string_view folder, std::string_view name) {
    std::string path = utf8ToCp1251(scenario.baseDir);
    path += kScenaries;
    path += folder;
    path += '\\';
    path += name;
    return path;
}

std::string nameInScenario(const fs::path& file, const fs::path& scenarioFolder) {
    const fs::path inside = file.lexically_relative(scenarioFolder);
    if (inside.empty() || *inside.begin() == "..") return shownPath(file.filename());
    std::string name;
    for (const fs::path& part : inside)
        name += (name.empty() ? "" : "\\") + shownPath(part);
    return name;
}

namespace {

bool isRelativeText(std::string_view text) {
    const bool driveLetter = text.size() >= 2 && text[1] == ':';
    return !text.empty() && !isSeparator(text[0]) && !driveLetter;
}

// The text's host path; the folders whose names are read on the way to it
// are those in reach, when there is one.
fs::path resolve(const Scenario& scenario, std::string_view text, const Reach* reach) {
    const std::string base = utf8ToCp1251(scenario.baseDir);
    if (text.substr(0, base.size()) == base)
        return resolveBelowBase(scenario, text.substr(base.size()), reach);

    // A path stored by another installation: find "scenaries\\<folder>\\" in it.
    const std::string marker = std::string(kScenaries) + scenario.scenarioFolder.str() + "\\";
    for (std::size_t at = 0; at + marker.size() <= text.size(); ++at) {
        if ((at == 0 || isSeparator(text[at - 1])) &&
            sameFileName(text.substr(at, marker.size()), marker)) {
            return resolveBelowBase(scenario, text.substr(at), reach);
        }
    }
    // Any other text names a file of the scenario's folder, or none.
    if (!isRelativeText(text)) return {};
    return resolveUnder(scenarioFolderPath(scenario), text, reach);
}

Reach reachOf(const Scenario& scenario) {
    const fs::path holder = holderOf(scenario);
    const bool scenaries =
        scenario.scenariesDir.empty() || sameFileName(holder.filename().string(), "scenaries");
    return Reach(scenarioFolderPath(scenario), holder, scenaries, scenario.linkedFrom);
}

}  // namespace

fs::path scenarioFolderPath(const Scenario& scenario) {
    return resolveUnder(holderOf(scenario), scenario.scenarioFolder.str());
}

fs::path hostPath(const Scenario& scenario, std::string_view text) {
    const Reach reach = reachOf(scenario);
    fs::path path = resolve(scenario, text, &reach);
    if (pathExists(path) && !reach.holds(path)) return {};
    return path;
}

fs::path scenarioFileAnywhere(const Scenario& scenario, std::string_view name) {
    const Reach reach = reachOf(scenario);
    return resolve(scenario, programPath(scenario, name), &reach);
}

std::string shownPath(const fs::path& path) {
    std::string shown;
    for (const fs::path& part : path) {
        const std::string name = part.string();
        if (!shown.empty() && shown.back() != '/') shown += '/';
        shown += name == "/" ? name : hostNameToUtf8(name);
    }
    return shown;
}

bool fileExists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool directoryExists(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<std::string> readFile(const fs::path& path) {
    if (!fileExists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

// Read a piece at a time, so that a file that grows meanwhile, or claims
// no size at all, is still read no further than the limit.
TextFileRead readTextFileUpTo(const fs::path& path, std::uintmax_t largest) {
    if (!fileExists(path)) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::error_code error;
    const std::uintmax_t claimed = fs::file_size(path, error);
    std::string bytes;
    bytes.reserve(std::size_t(std::min(error ? 0 : claimed, largest) + 1));
    char piece[65536];
    while (bytes.size() <= largest && in.read(piece, sizeof piece).gcount() > 0)
        bytes.append(piece, std::size_t(in.gcount()));
    if (bytes.size() > largest) return {std::nullopt, true};
    if (in.bad()) return {};
    return {std::move(bytes), false};
}

namespace {

// "4 МБ", "64 КБ".
std::string sizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMegabyte = std::uintmax_t(1) << 20;
    if (bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " МБ";
    return std::to_string(bytes >> 10) + " КБ";
}

}  // namespace

std::optional<std::string> readTextFile(const fs::path& path, const TextFileKind& kind,
                                        std::string_view shownName) {
    TextFileRead read = readTextFileUpTo(path, kind.largest);
    if (read.tooLarge) {
        throw FileError(std::string(text::kTooLargeFileStart) + std::string(kind.what) + " «" +
                        std::string(shownName) + std::string(text::kTooLargeFileMiddle) +
                        sizeText(kind.largest) + ".");
    }
    return std::move(read.bytes);
}

}  // namespace vkr
