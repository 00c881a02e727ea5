#include "media_backends.h"

#include <cstdlib>
#include <memory>

#include "audio/audio.h"
#include "pictures/picture_loader.h"
#include "transcript_screen.h"

namespace vkr {

void useProgramMedia(TranscriptScreen& screen) {
    static const bool silent = setenv("SDL_AUDIODRIVER", "dummy", 1) == 0;
    static AudioOutput output;
    (void)silent;
    screen.setPictureCheck([](const std::filesystem::path& file) { loadPicture(file); });
    screen.musicPlayer().setBackend(makeMusicPlayer(output));
    screen.soundPlayer().setBackend(makeSoundPlayer(output));
}

}  // namespace vkr
