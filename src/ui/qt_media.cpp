// SPDX-License-Identifier: GPL-2.0-or-later
#include "qt_media.h"

#include "interpreter/game.h"
#include "media_modules.h"
#include "scenario/errors.h"
#include "scenario/paths.h"

namespace vkr::ui {

// Tells whether a file can be shown or played and remembers what it learned. A picture is checked
// by decoding it, and the result waits for one scenarioPicture() call; audio answers stay in a map
// keyed by the file's state.
MediaPlayer& QtMedia::music() {
    return modules_.audio.music();
}
MediaPlayer& QtMedia::sound() {
    return modules_.audio.sound();
}

QtMedia::Asked QtMedia::asked(const std::filesystem::path& file, MediaUse use, DeviceType device) {
    // With an error code these calls do not throw: a missing file still gets a key, holding the
    // library's error values for time and size.
    std::error_code ignored;
    return {file, use, device, std::filesystem::last_write_time(file, ignored),
            std::filesystem::file_size(file, ignored)};
}

// Without the audio module nothing is heard, and nothing fails.
std::optional<std::string> QtMedia::problemWith(const std::filesystem::path& file, MediaUse use,
                                                DeviceType device) {
    if (use == MediaUse::Picture) {
        try {
            // The picture is decoded before emplace() runs, so a failure leaves an earlier kept
            // picture in place.
            checkedPicture_.emplace(file, scenarioPicture(file));
        } catch (const MediaError& error) {
            return error.what();
        }
        return std::nullopt;
    }
    const Asked question = asked(file, use, device);
    if (const auto known = audioAnswers_.find(question); known != audioAnswers_.end())
        return known->second;
    AudioBackend* backend = modules_.audio.backend();
    const auto answer = backend ? backend->problemPlaying(file, use, device) : std::nullopt;
    audioAnswers_.emplace(question, answer);
    return answer;
}

// Named by its path in the scenario folder, as the script names it.
Picture QtMedia::scenarioPicture(const std::filesystem::path& file) {
    // Handed out once and moved, not copied; asking again for the same path decodes anew.
    if (checkedPicture_ && checkedPicture_->first == file) {
        Picture checked = std::move(checkedPicture_->second);
        checkedPicture_.reset();
        return checked;
    }
    const std::filesystem::path folder = scenarioFolderPath(game_.scenario);
    return modules_.pictures.decoder().load(file, nameInScenario(file, folder));
}

}  // namespace vkr::ui
