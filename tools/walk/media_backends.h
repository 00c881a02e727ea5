// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What stands behind vkr-walk's players and its answers about media files:
// the program's own picture decoders and media players, so that a file that
// cannot be decoded or played fails as in the windows; or, on a core without
// them, a manifest those decoders wrote.

#include <filesystem>

namespace vkr {

class MediaManifest;
class TranscriptScreen;

// Wires the program's media into the screen; the players use SDL's silent driver.
void useProgramMedia(TranscriptScreen& screen);

// The program's own answers about each file, asked once per file and kept
// for every game of the process (its threads share them); nothing is played.
// For random play, where the same files come up in game after game.
void useCheckedMedia(TranscriptScreen& screen);

// Answers from the manifest, for the scenarios of the folder that holds the
// screen's scenario folder; nothing is decoded or played.
void useMediaManifest(TranscriptScreen& screen, const MediaManifest& manifest);

}  // namespace vkr
