#pragma once
// The program's own picture decoder and media players behind vkr-walk, so
// that a file that cannot be decoded or played fails as in the windows.

namespace vkr {

class TranscriptScreen;

// Wires them into the screen; the players use SDL's silent driver.
void useProgramMedia(TranscriptScreen& screen);

}  // namespace vkr
