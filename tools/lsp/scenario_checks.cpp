// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario_checks.h"

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <tuple>

#include "scenario/errors.h"
#include "scenario/paths.h"
#include "scenario/text.h"
#include "walk.h"

namespace vkr::lsp {
namespace fs = std::filesystem;
namespace {

// A decoder that asks each file once while it keeps its size and time.
check::MediaDecoders::Decoder remembered(check::MediaDecoders::Decoder decode) {
    // An empty decoder is passed on as it is; wrapped, it would look set and fail when called.
    if (!decode) return decode;
    using Key = std::tuple<fs::path, std::uintmax_t, fs::file_time_type>;
    // Held by a shared pointer, so copies of the returned lambda read and fill one table.
    auto answers = std::make_shared<std::map<Key, std::optional<std::string>>>();
    return [decode, answers](const fs::path& file) {
        std::error_code error;
        // The checker reaches media files through links in a scratch folder that is rebuilt for
        // each check. Resolving the link gives the real path, so an answer is found again in the
        // next run.
        const fs::path real = fs::canonical(file, error);
        // Size and write time belong to the key: a file that was replaced or edited gets a new key
        // and is decoded again.
        const Key key{real, fs::file_size(real, error), fs::last_write_time(real, error)};
        auto known = answers->find(key);
        if (known == answers->end()) {
            std::optional<std::string> problem;
            try {
                decode(file);
            } catch (const MediaError& failure) {
                problem = failure.what();
            }
            known = answers->emplace(key, problem).first;
        }
        // A remembered failure is thrown anew on each call, so to the caller the wrapper behaves
        // like the decoder itself.
        if (known->second) throw MediaError(*known->second);
    };
}

bool isTitleFile(const fs::path& path) {
    return compareNamesWithoutCase(hostNameToUtf8(path.filename().string()), "title.gmt") == 0;
}

}  // namespace

// Climbs from the file's own folder: for /a/b/c.txt it looks in /a/b, then /a, then /. A folder
// that cannot be read sets the error code, which ends its scan, and the climb goes on to the
// parent.
std::optional<fs::path> scenarioFolderOf(const fs::path& file) {
    for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (isTitleFile(it->path()) && fileExists(it->path())) return folder;
        }
        // The root is its own parent, so without this the loop would never end.
        if (folder == folder.root_path()) break;
    }
    return std::nullopt;
}

ScenarioChecks::ScenarioChecks(check::MediaDecoders decoders) {
    decoders_.picture = remembered(std::move(decoders.picture));
    decoders_.music = remembered(std::move(decoders.music));
    decoders_.sound = remembered(std::move(decoders.sound));
    // mkdtemp replaces the X's inside the string and creates the folder under a name not yet
    // taken, so two running servers do not share a copy.
    std::string scratch = (fs::temp_directory_path() / "vkr-lsp-XXXXXX").string();
    if (mkdtemp(scratch.data())) scratch_ = scratch;
}

ScenarioChecks::~ScenarioChecks() {
    std::error_code ignored;
    // remove_all deletes symbolic links without following them, so the real scenario files stay.
    // The error code keeps it from throwing out of the destructor.
    if (!scratch_.empty()) fs::remove_all(scratch_, ignored);
}

// Links to the folder's entries, but for the open files, written as they
// would be saved, and the folders that hold them, copied the same way.
void ScenarioChecks::mirror(const fs::path& real, const fs::path& copy,
                            const std::vector<const Document*>& open) const {
    std::error_code error;
    fs::create_directories(copy, error);
    // Whether an open document lies somewhere below the entry. For /s/sub/a.txt, the entry /s/sub
    // gives the relative path a.txt, while /s/other gives ../sub/a.txt and is turned down.
    const auto holds = [&](const fs::path& entry) {
        for (const Document* document : open) {
            const fs::path inside = document->path().lexically_relative(entry);
            if (!inside.empty() && *inside.begin() != "..") return true;
        }
        return false;
    };
    // Open files go first, so that the loop over the real folder finds their names taken and does
    // not link the version on disk. Documents deeper down are left to the recursive call for their
    // folder.
    for (const Document* document : open) {
        if (document->path().parent_path() != real) continue;
        std::ofstream(copy / document->path().filename(), std::ios::binary)
            << document->bytesAsSaved();
    }
    for (fs::directory_iterator it(real, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        if (fs::exists(copy / name, error)) continue;  // an open file, written above
        // A folder with an open file below must be a real one in the copy: written through a link,
        // the unsaved text would land in the user's own file.
        if (it->is_directory(error) && holds(it->path())) {
            mirror(it->path(), copy / name, open);
        } else {
            fs::create_symlink(it->path(), copy / name, error);
        }
    }
}

std::map<fs::path, std::vector<check::Report::Problem>> ScenarioChecks::check(
    const fs::path& folder, const std::vector<const Document*>& open) {
    const fs::path copy = scratch_ / "scenario" / folder.filename();
    std::error_code error;
    // Built anew each time, because mirror() leaves a name that already exists as it is, and an
    // old text or link would survive.
    fs::remove_all(scratch_ / "scenario", error);
    mirror(folder, copy, open);
    std::map<fs::path, std::vector<check::Report::Problem>> found;
    const auto location = locateScenario(copy);
    if (!location) return found;
    check::ScenarioFolder scenario(location->baseDir, location->folder);
    scenario.setDecoders(decoders_);
    scenario.standFor(folder);
    // A stream without a buffer drops what is written to it; the findings are taken from the
    // report instead.
    std::ostream nowhere(nullptr);
    check::Report report(nowhere);
    check::checkScenario(scenario, report);
    for (check::Report::Problem& problem : report.take()) {
        // Joined to the real folder, so the keys name the user's files and not their copies. A
        // file without problems gets no entry.
        found[folder / problem.file].push_back(std::move(problem));
    }
    return found;
}

}  // namespace vkr::lsp
