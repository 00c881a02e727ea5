// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario/paths.h"

#include <fstream>
#include <system_error>
#include <vector>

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

// The entry of `folder` that Windows would open for `name`, if any.
std::optional<fs::path> findEntry(const fs::path& folder, std::string_view name) {
    const fs::path exact = folder / cp1251ToUtf8(name);
    if (pathExists(exact)) return exact;
    const std::string_view wanted = windowsName(name);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string bytes = it->path().filename().string();
        // A name unpacked from a Windows archive keeps its Windows-1251 bytes.
        const std::string shown = utf8ToCp1251(hostNameToUtf8(bytes));
        if (sameFileName(windowsName(shown), wanted) || sameFileName(windowsName(bytes), wanted))
            return it->path();
    }
    return std::nullopt;
}

fs::path resolveUnder(fs::path base, std::string_view relative) {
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
            if (auto entry = findEntry(base, part)) {
                base = *entry;
                continue;
            }
            found = false;
        }
        base /= cp1251ToUtf8(part);
    }
    return base;
}

// A path text below baseDir. "scenaries\..." lies in the folder that holds
// the scenario, wherever that is.
fs::path resolveBelowBase(const Scenario& scenario, std::string_view relative) {
    if (!scenario.scenariesDir.empty() && relative.size() >= kScenaries.size() &&
        sameFileName(relative.substr(0, kScenaries.size()), kScenaries)) {
        return resolveUnder(scenario.scenariesDir, relative.substr(kScenaries.size()));
    }
    return resolveUnder(scenario.baseDir, relative);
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

fs::path scenarioFolderPath(const Scenario& scenario) {
    std::string text = programPath(scenario, "");
    text.pop_back();  // the separator after the folder's name
    return hostPath(scenario, text);
}

fs::path hostPath(const Scenario& scenario, std::string_view text) {
    const std::string base = utf8ToCp1251(scenario.baseDir);
    if (text.substr(0, base.size()) == base)
        return resolveBelowBase(scenario, text.substr(base.size()));

    // A path stored by another installation: find "scenaries\<folder>\" in it.
    const std::string marker = std::string(kScenaries) + scenario.scenarioFolder.str() + "\\";
    for (std::size_t at = 0; at + marker.size() <= text.size(); ++at) {
        if ((at == 0 || isSeparator(text[at - 1])) &&
            sameFileName(text.substr(at, marker.size()), marker)) {
            return resolveBelowBase(scenario, text.substr(at));
        }
    }
    std::string literal = cp1251ToUtf8(text);
    for (char& c : literal) {
        if (c == '\\') c = '/';
    }
    return literal;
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

}  // namespace vkr
