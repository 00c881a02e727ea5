// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's own picture decoder and media players, for vkr-check to try
// the files a scenario names as the program would open them.

#include "checker.h"

namespace vkr::check {

// The players use SDL's silent driver; the pictures need a QGuiApplication.
MediaDecoders programDecoders();

}  // namespace vkr::check
