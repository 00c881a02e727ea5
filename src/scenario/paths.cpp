#include "scenario/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The entry of `folder` that Windows would open for `name`, if any.
std::optional<fs::path> findEntry(const fs::path& folder, std::string_view name) {
    const fs::path exact = folder / cp1251ToUtf8(name);
    if (pathExists(exact)) return exact;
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

fs::path resolveUnder(fs::path base, std::string_view relative) {
    bool found = true;
    for (std::string_view part : components(relative)) {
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

// Read by its descriptor, so that a file that grows meanwhile, or claims no
// size at all, is still read no further than the limit.
TextFileRead readTextFileUpTo(const fs::path& path, std::uintmax_t largest) {
    if (!fileExists(path)) return {};
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return {};
    struct stat status {};
    const bool sized = ::fstat(descriptor, &status) == 0 && status.st_size > 0;
    const std::uintmax_t room = std::min(sized ? std::uintmax_t(status.st_size) : 0, largest) + 1;
    std::string bytes(std::size_t(room), '\0');
    std::size_t size = 0;
    bool failed = false;
    while (size <= largest) {
        if (size == bytes.size()) {
            const std::uintmax_t more = std::min<std::uintmax_t>(2 * bytes.size(), largest + 1);
            bytes.resize(std::size_t(more));
        }
        const ssize_t count = ::read(descriptor, bytes.data() + size, bytes.size() - size);
        if (count < 0 && errno == EINTR) continue;
        failed = count < 0;
        if (count <= 0) break;
        size += std::size_t(count);
    }
    ::close(descriptor);
    if (size > largest) return {std::nullopt, true};
    if (failed) return {};
    bytes.resize(size);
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
