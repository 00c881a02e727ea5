// SPDX-License-Identifier: GPL-2.0-or-later
#include "manifest_writer.h"

#include <array>
#include <string>

#include "desktop_media.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

// Puts each regular file of the scenario folders, their top-level saves apart, through a fixed
// table of questions to the desktop's media check. Only problems are noted, so a file that passes
// every question leaves no entry. manifestOf owns the one manifest, and addAnswersOf adds to it
// folder by folder.
struct Question {
    MediaUse use;
    DeviceType device;
};
constexpr std::array<Question, 5> kQuestions{{
    {MediaUse::Picture, DeviceType::Automatic},
    {MediaUse::Music, DeviceType::Automatic},
    {MediaUse::Music, DeviceType::MidiSequencer},
    {MediaUse::Sound, DeviceType::Automatic},
    {MediaUse::Sound, DeviceType::MidiSequencer},
}};

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The file's own path in a message becomes the mark that stands for it.
std::string withFileMarked(std::string message, const fs::path& file) {
    // The search goes on after each mark it puts in, so replaced text is not scanned again.
    const std::string path = utf8(file);
    for (std::size_t at = 0; (at = message.find(path, at)) != std::string::npos;
         at += kManifestFileMark.size())
        message.replace(at, path.size(), kManifestFileMark);
    return message;
}

void addAnswersOf(MediaManifest& manifest, const fs::path& scenarioFolder) {
    const fs::path folder = scenarioFolder.parent_path();
    auto entry = fs::recursive_directory_iterator(scenarioFolder);
    for (; entry != fs::recursive_directory_iterator(); ++entry) {
        // Depth 0 limits this to a saves folder directly in the scenario; one deeper down is
        // checked like any other. Recursion must be turned off before the iterator moves on, or it
        // would enter the folder.
        if (entry->is_directory() && entry.depth() == 0 && entry->path().filename() == "saves") {
            entry.disable_recursion_pending();
            continue;
        }
        if (!entry->is_regular_file()) continue;
        const fs::path& file = entry->path();
        for (const Question& question : kQuestions) {
            const auto problem =
                desktopProblemWith(file, question.use, question.device, scenarioFolder);
            if (problem) {
                manifest.note(manifestPath(file, folder), question.use, question.device,
                              withFileMarked(*problem, file));
            }
        }
    }
}

}  // namespace

MediaManifest manifestOf(const std::vector<fs::path>& scenarioFolders) {
    MediaManifest manifest;
    for (const fs::path& folder : scenarioFolders)
        addAnswersOf(manifest, folder);
    return manifest;
}

}  // namespace vkr
