// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The sample rate and channels a recording declares in its header, read
// before any decoder sees the file.

#include <cstdint>
#include <istream>
#include <optional>

namespace vkr {

struct StreamFormat {
    std::int64_t sampleRate = 0;
    std::int64_t channels = 0;
    // A WAV file whose chunks before the samples run past its end.
    bool damaged = false;
};

// What a WAV, Ogg (Vorbis or Opus) or FLAC file declares; none for other
// formats, or when the header cannot be found. Opus always decodes at 48 kHz.
std::optional<StreamFormat> readStreamFormat(std::istream& in);

}  // namespace vkr
