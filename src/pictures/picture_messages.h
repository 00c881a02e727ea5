// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The picture layer's texts, exactly as the player sees them (UTF-8). Each names the picture
// between «» as the script names it.

#include <string_view>

namespace vkr::text {

// "Неизвестный формат рисунка «pics\a.gif»: рисунок должен быть файлом bmp, jpg, ..."
constexpr std::string_view kUnknownPictureFormatStart = "Неизвестный формат рисунка «";
constexpr std::string_view kUnknownPictureFormatEnd =
    "»: рисунок должен быть файлом bmp, jpg, jpeg, ico, wmf или emf.";
// "Не удалось прочитать файл рисунка «pics\a.bmp»."
constexpr std::string_view kPictureUnreadableStart = "Не удалось прочитать файл рисунка «";
constexpr std::string_view kPictureUnreadableEnd = "».";
// "Не удалось распознать рисунок «pics\a.bmp»: файл повреждён или ..."
constexpr std::string_view kPictureUndecodableStart = "Не удалось распознать рисунок «";
constexpr std::string_view kPictureUndecodableEnd =
    "»: файл повреждён или не соответствует своему расширению.";
// "Файл рисунка «pics\a.bmp» слишком велик: больше 256 МБ."
constexpr std::string_view kPictureFileTooLargeStart = "Файл рисунка «";
constexpr std::string_view kPictureFileTooLargeMiddle = "» слишком велик: больше ";
constexpr std::string_view kPictureFileTooLargeEnd = " МБ.";
// "Рисунок «pics\a.jpg» слишком велик: 30000 x 30000 точек, а допустимо не больше 16384
// точек по стороне и 64 мегапикселей всего."
constexpr std::string_view kPictureTooLargeStart = "Рисунок «";
constexpr std::string_view kPictureTooLargeMiddle = "» слишком велик: ";
constexpr std::string_view kPictureTooLargeTimes = " x ";
constexpr std::string_view kPictureTooLargeLimitStart = " точек, а допустимо не больше ";
constexpr std::string_view kPictureTooLargeLimitMiddle = " точек по стороне и ";
constexpr std::string_view kPictureTooLargeLimitEnd = " мегапикселей всего.";

}  // namespace vkr::text
