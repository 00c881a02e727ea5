// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the picture decoders' answers must be whatever their input: a picture within the
// raster limits (a metafile's within its canvas), or none; a refusal for size names a size
// past the limits and carries no picture. Fonts and SVG need a QGuiApplication, made once.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "pictures/decoders.h"

namespace vkr::fuzz {

// The input as bytes, without a copy.
QByteArray pictureBytes(const uint8_t* data, std::size_t size);

// A QGuiApplication on the offscreen platform for the whole run.
void needGuiApplication();

void checkRaster(const Decoded& decoded);
void checkMetafile(const Decoded& decoded);
// A metafile's SVG, when there is one, is well-formed XML of one svg element.
void checkSvg(const std::optional<std::string>& svg);

}  // namespace vkr::fuzz
