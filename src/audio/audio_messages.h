// SPDX-License-Identifier: GPL-2.0-or-later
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
constexpr std::string_view kMediumDamaged = "файл повреждён: заголовок выходит за конец файла.";
constexpr std::string_view kMediumNotPlayableMidi = "это не MIDI-файл, который можно сыграть.";
// "файл слишком велик: больше 256 МБ."
constexpr std::string_view kMediumTooLargeStart = "файл слишком велик: больше ";
constexpr std::string_view kMediumTooLargeEnd = " МБ.";
// "слишком много дорожек: больше 1024."
constexpr std::string_view kMidiTooManyTracksStart = "слишком много дорожек: больше ";
// "слишком много событий: больше 1000000."
constexpr std::string_view kMidiTooManyEventsStart = "слишком много событий: больше ";
// "музыка слишком длинная: больше 3 часов."
constexpr std::string_view kMusicTooLongStart = "музыка слишком длинная: больше ";
constexpr std::string_view kMusicTooLongEnd = " часов.";
// "звук слишком длинный: больше 10 минут."
constexpr std::string_view kSoundTooLongStart = "звук слишком длинный: больше ";
constexpr std::string_view kSoundTooLongEnd = " минут.";
// "частота дискретизации 1 Гц, а допустимо от 8000 до 384000 Гц."
constexpr std::string_view kSampleRateStart = "частота дискретизации ";
constexpr std::string_view kSampleRateMiddle = " Гц, а допустимо от ";
constexpr std::string_view kSampleRateTo = " до ";
constexpr std::string_view kSampleRateEnd = " Гц.";
// "число каналов 65535, а допустимо не больше 8."
constexpr std::string_view kChannelsStart = "число каналов ";
constexpr std::string_view kChannelsMiddle = ", а допустимо не больше ";
constexpr std::string_view kSentenceEnd = ".";
constexpr std::string_view kSoundUnrecognised = "формат звука не распознан.";
constexpr std::string_view kNoSoundFont = "не загрузился звуковой шрифт General MIDI.";
constexpr std::string_view kNoSoundOutput = "Не удалось открыть звуковой вывод: ";

}  // namespace vkr::text
