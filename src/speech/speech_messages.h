// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The reading aloud's texts, as the player sees them (UTF-8).

namespace vkr::text {

inline constexpr char kNoSpeechEngine[] =
    "Не найден синтезатор речи. Установите speech-dispatcher с голосами espeak-ng "
    "(пакеты qt6-speech-speechd-plugin и speech-dispatcher-espeak-ng).";
inline constexpr char kSpeechEngineFailed[] = "Синтезатор речи не работает: ";
inline constexpr char kNoSpeechModule[] = "Нет модуля чтения вслух: переустановите программу.";
inline constexpr char kSpeechStarting[] = "Синтезатор речи запускается…";
inline constexpr char kSpeechNotAnswering[] =
    "Синтезатор речи не отвечает. Проверьте, что speech-dispatcher работает, и перезапустите "
    "программу.";

}  // namespace vkr::text
