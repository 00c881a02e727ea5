// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Who makes this program: shown in the launcher and in its about box.

namespace vkr::ui {

inline constexpr const char* kMakerWebAddress = "https://vkr-player.example.org";
inline constexpr const char* kMakerEmail = "team@vkr-player.example.org";

}  // namespace vkr::ui
