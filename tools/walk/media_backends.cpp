#include "media_backends.h"

#include <memory>

#include "audio/audio.h"
#include "desktop_media.h"
#include "transcript_screen.h"

namespace vkr {

void useProgramMedia(TranscriptScreen& screen) {
    AudioOutput& output = silentAudioOutput();
    screen.setMediaCheck(
        [&screen](const std::filesystem::path& file, MediaUse use, DeviceType device) {
            return desktopProblemWith(file, use, device, screen.scenarioFolder());
        });
    screen.musicPlayer().setBackend(makeMusicPlayer(output));
    screen.soundPlayer().setBackend(makeSoundPlayer(output));
}

}  // namespace vkr
