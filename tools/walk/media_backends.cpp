// SPDX-License-Identifier: GPL-2.0-or-later
#include "media_backends.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "audio/audio.h"
#include "desktop_media.h"
#include "transcript_screen.h"

namespace vkr {

// Lets the desktop code answer whether a media file can be used. One function also puts players
// sharing a silent output behind the screen's own; the other only checks, and remembers the
// answers in a map for the whole process.
void useProgramMedia(TranscriptScreen& screen) {
    AudioOutput& output = silentAudioOutput();
    screen.setMediaCheck(
        [&screen](const std::filesystem::path& file, MediaUse use, DeviceType device) {
            return desktopProblemWith(file, use, device, screen.scenarioFolder());
        });
    screen.musicPlayer().setBackend(makeMusicPlayer(output));
    screen.soundPlayer().setBackend(makeSoundPlayer(output));
}

void useCheckedMedia(TranscriptScreen& screen) {
    using Question = std::tuple<std::filesystem::path, MediaUse, DeviceType>;
    static std::mutex guard;
    static std::map<Question, std::optional<std::string>> answers;
    screen.setMediaCheck([&screen](const std::filesystem::path& file, MediaUse use,
                                   DeviceType device) {
        // Held during the check as well, so two threads cannot both work out the same question.
        const std::lock_guard<std::mutex> lock(guard);
        const Question question{file, use, device};
        const auto known = answers.find(question);
        // An empty optional is an answer too, so files without a problem are also remembered.
        if (known != answers.end()) return known->second;
        return answers[question] = desktopProblemWith(file, use, device, screen.scenarioFolder());
    });
}

}  // namespace vkr
