#pragma once
// The audio layer's texts, exactly as the player sees them (UTF-8).

#include <string_view>

namespace vkr::text {

// "Не удалось открыть файл "…/theme.mid"."
constexpr std::string_view kMediumUnopenableStart = "Не удалось открыть файл \"";
constexpr std::string_view kMediumUnopenableEnd = "\".";
// "Не удалось воспроизвести файл "…/theme.mid": файл пуст."
constexpr std::string_view kMediumUnplayableStart = "Не удалось воспроизвести файл \"";
constexpr std::string_view kMediumUnplayableMiddle = "\": ";
constexpr std::string_view kMediumEmpty = "файл пуст.";
constexpr std::string_view kMediumNotPlayableMidi = "это не MIDI-файл, который можно сыграть.";
// "файл слишком велик: больше 256 МБ."
constexpr std::string_view kMediumTooLargeStart = "файл слишком велик: больше ";
constexpr std::string_view kMediumTooLargeEnd = " МБ.";
constexpr std::string_view kNoSoundOutput = "Не удалось открыть звуковой вывод: ";

}  // namespace vkr::text
