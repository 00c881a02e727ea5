// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The archive layer's texts, exactly as the player sees them (UTF-8). Each
// names the archive between «» by its path.

#include <string_view>

namespace vkr::text {

// "Файл «/home/u/Маяк.txt» — не архив ZIP: его нельзя открыть как сценарий."
constexpr std::string_view kNotAZipStart = "Файл «";
constexpr std::string_view kNotAZipEnd = "» — не архив ZIP: его нельзя открыть как сценарий.";
// "Архив «/home/u/Маяк.zip» не читается: Truncated ZIP file data."
constexpr std::string_view kArchiveUnreadableStart = "Архив «";
constexpr std::string_view kArchiveUnreadableMiddle = "» не читается: ";
constexpr std::string_view kArchiveUnreadableEnd = ".";
// "В архиве «/home/u/Маяк.zip» есть файл вне его папки, «../x»: такой архив не открывается."
constexpr std::string_view kEntryOutsideStart = "В архиве «";
constexpr std::string_view kEntryOutsideMiddle = "» есть файл вне его папки, «";
constexpr std::string_view kEntryOutsideEnd = "»: такой архив не открывается.";
// "Архив «/home/u/Маяк.zip» слишком велик для сценария: в нём больше 10000
// файлов или больше 1024 МБ, или файл больше 256 МБ."
constexpr std::string_view kArchiveTooLargeStart = "Архив «";
constexpr std::string_view kArchiveTooLargeEnd = "» слишком велик для сценария: в нём больше ";
constexpr std::string_view kArchiveTooLargeFiles = " файлов или больше ";
constexpr std::string_view kArchiveTooLargeFile = " МБ, или файл больше ";
constexpr std::string_view kArchiveTooLargeUnit = " МБ.";
// "В архиве «/home/u/Маяк.zip» нет титульного файла сценария title.gmt: это не архив сценария."
constexpr std::string_view kNoScenarioInArchiveStart = "В архиве «";
constexpr std::string_view kNoScenarioInArchiveEnd =
    "» нет титульного файла сценария title.gmt: это не архив сценария.";
// "Архив «/home/u/Маяк.zip» не удалось распаковать в «/home/u/.cache/vkr/…»: No space left on
// device."
constexpr std::string_view kCannotUnpackStart = "Архив «";
constexpr std::string_view kCannotUnpackMiddle = "» не удалось распаковать в «";
constexpr std::string_view kCannotUnpackReason = "»: ";
constexpr std::string_view kCannotUnpackEnd = ".";
// "Архив «/home/u/Маяк.zip» некуда распаковать: не заданы ни XDG_CACHE_HOME, ни HOME."
constexpr std::string_view kNowhereToUnpackStart = "Архив «";
constexpr std::string_view kNowhereToUnpackEnd =
    "» некуда распаковать: не заданы ни XDG_CACHE_HOME, ни HOME.";

}  // namespace vkr::text
