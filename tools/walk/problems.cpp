// SPDX-License-Identifier: GPL-2.0-or-later
#include "problems.h"

#include "scenario/messages.h"

namespace vkr {

Severity severityOfMessage(std::string_view text) {
    // A missing file shows its message and the game goes on without it.
    if (text == text::kPictureMissing || text == text::kMusicMissing ||
        text == text::kSoundMissing) {
        return Severity::Warning;
    }
    const bool badIndex =
        text.starts_with(text::kIndexOutOfRangeStart) && text.ends_with(text::kIndexOutOfRangeEnd);
    if (text == text::kLabelNotFound || text == text::kScriptLimit || text == text::kNoTitleFile ||
        badIndex) {
        return Severity::Error;
    }
    return Severity::None;
}

}  // namespace vkr
