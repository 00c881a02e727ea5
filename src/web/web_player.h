// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The music and sound players of the page: what the core does to them,
// told to the page, which plays the files with the browser's audio.

namespace vkr {
class TranscriptScreen;
}

namespace vkr::web {

void usePagePlayers(TranscriptScreen& screen);

}  // namespace vkr::web
