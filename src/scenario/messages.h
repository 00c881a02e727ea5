// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The core's fixed texts, exactly as the player sees them (UTF-8). They sit
// at the bottom of the core so that every layer of it can name them.

#include <string_view>

namespace vkr::text {

constexpr std::string_view kApplicationTitle = "Zidozi Dezo Vevivizedez";
constexpr std::string_view kProgramVersion = "1.1";
constexpr std::string_view kVersionMark = "(VKR v1.1)";

constexpr std::string_view kScriptLimit = "Ошибка сценария. Программа будет завершена.";
constexpr std::string_view kNoTitleFile = "Нет титульного файла сценария! Выполнение невозможно!";
constexpr std::string_view kTitleFileHint =
    "Убедитесь что файл \"title.gmt\" находится в директории scenaries.";
constexpr std::string_view kVersionMismatchStart = "Версия загружаемого сценария v";
constexpr std::string_view kVersionMismatchMiddle = ", а версия программы v";
constexpr std::string_view kVersionMismatchEnd =
    ". В следствии несовпадения версии программы и сценария возможны критические ошибки в "
    "выполнении сценария, особенно если версия программы ниже версии сценария.";

constexpr std::string_view kNoChoice = "Вы не сделали свой выбор!";
constexpr std::string_view kLabelNotFound = "Ошибка сценария. Ненайдена метка.";
constexpr std::string_view kTheEnd = "Разработка игры еще не завершена... Пока это конец.";
constexpr std::string_view kDivisionByZero = "Division by zero";
constexpr std::string_view kSceneSwitchLoop =
    "Ошибка сценария. Сцены переключают друг друга по кругу: слишком много команд сцн подряд.";
// "Ошибка сценария. Номер 150 вне диапазона 00-99."
constexpr std::string_view kIndexOutOfRangeStart = "Ошибка сценария. Номер ";
constexpr std::string_view kIndexOutOfRangeEnd = " вне диапазона 00-99.";
// The question box's line before the first question (an array, so that the
// game can hold its Windows-1251 form made at compile time).
inline constexpr char kQuestionBoxAtStart[] = "Текст вопроса";
// The Next button's caption as the game window is made.
inline constexpr char kNextButtonAtStart[] = "ДАЛЕЕ>>>";

constexpr std::string_view kPictureMissing = "Ошибка! Файл изображения не найден.";
constexpr std::string_view kMusicMissing = "Ошибка! Музыкальный файл не найден.";
constexpr std::string_view kSoundMissing = "Ошибка! Звуковой файл не найден.";
constexpr std::string_view kItemCountPrefix = "Кол: ";

constexpr std::string_view kOfferSave = "Сохранить игру.";
constexpr std::string_view kSaving = "Сохраняю";
constexpr std::string_view kSaved = "Игра успешно сохранена";
constexpr std::string_view kLoading = "Загружаю";
constexpr std::string_view kLoaded = "Игра успешно загружена";
constexpr std::string_view kFullScreenHow =
    "Для перехода в полноэкранный режим нажмите правую кнопку на форме находясь в сценарии и "
    "выберите полноэкранный режим.";
constexpr std::string_view kNoSlotFile = "Файл сохранения в этом слоте отсутствует.";
// "Перезаписать сохранение «Слот 1»?", and the name a slot has before any is stored.
constexpr std::string_view kOverwriteStart = "Перезаписать сохранение «";
constexpr std::string_view kOverwriteEnd = "»?";
constexpr std::string_view kSlotNameAtStart = "Слот ";

// A folder given to the program that it cannot open as a scenario:
// "Нет папки «/home/ира/маяк»." or "В папке «…» нет …".
constexpr std::string_view kNoSuchFolderStart = "Нет папки «";
constexpr std::string_view kNoSuchFolderEnd = "».";
constexpr std::string_view kNotAScenarioStart = "В папке «";
constexpr std::string_view kNotAScenarioEnd =
    "» нет титульного файла сценария title.gmt: это не папка сценария.";

// The debug panel's lines.
constexpr std::string_view kDebugStep = "Шаг: ";
constexpr std::string_view kDebugLine = "Строка: ";
constexpr std::string_view kDebugOutsideScript = "(вне сценария)";

// A file larger than what the program reads of it can hold, with the kind
// of file: "Слишком большой файл сценария «main.txt»: больше 4 МБ."
constexpr std::string_view kTooLargeFileStart = "Слишком большой ";
constexpr std::string_view kTooLargeFileMiddle = "»: больше ";
constexpr std::string_view kTitleFileKind = "титульный файл сценария";
constexpr std::string_view kScriptFileKind = "файл сценария";
constexpr std::string_view kInventoryFileKind = "файл предметов";
constexpr std::string_view kVariablesFileKind = "файл переменных";
constexpr std::string_view kSlotFileKind = "файл сохранения";
constexpr std::string_view kSlotNamesFileKind = "файл названий слотов";
constexpr std::string_view kStoryFileKind = "файл истории";
constexpr std::string_view kConfigFileKind = "файл настроек";
// "Слишком длинная строка 12 файла сценария «main.txt»: больше 1004 знаков."
constexpr std::string_view kScriptLineTooLongStart = "Слишком длинная строка ";
constexpr std::string_view kScriptLineTooLongMiddle = " файла сценария «";
constexpr std::string_view kScriptLineTooLongEnd = "»: больше 1004 знаков.";

// File errors; each message names the file.
constexpr std::string_view kScriptFileUnreadable = "Не удалось открыть файл сценария";
constexpr std::string_view kSlotFileUnreadable = "Не удалось прочитать файл сохранения";
// The manifest of what the desktop's decoders said of a scenario's media.
constexpr std::string_view kMediaManifestUnreadable =
    "Не удалось прочитать список рисунков и звуков сценария";
// "Файл сохранения повреждён: строка сценария -3 вне диапазона от -2 до 999."
constexpr std::string_view kBadSlotPositionStart = "Файл сохранения повреждён: строка сценария ";
constexpr std::string_view kBadSlotPositionEnd = " вне диапазона от -2 до 999.";
constexpr std::string_view kFileNotWritten = "Не удалось записать файл";
constexpr std::string_view kDiskFull = "на диске нет места";
constexpr std::string_view kNoAccess = "нет доступа";
constexpr std::string_view kReadOnlyDisk = "диск доступен только для чтения";
// "папка "/home/ира" доступна только для чтения"
constexpr std::string_view kReadOnlyFolderStart = "папка \"";
constexpr std::string_view kReadOnlyFolderEnd = "\" доступна только для чтения";
constexpr std::string_view kFolderNotFound = "папка не найдена";
// "на месте папки "saves" находится файл"
constexpr std::string_view kFileInPlaceOfFolderStart = "на месте папки \"";
constexpr std::string_view kFileInPlaceOfFolderEnd = "\" находится файл";
// "на месте папки "saves" находится символическая ссылка"
constexpr std::string_view kLinkInPlaceOfFolderEnd = "\" находится символическая ссылка";
constexpr std::string_view kFileTooLarge = "файл слишком велик";
constexpr std::string_view kFolderInTheWay = "на этом месте находится папка";
constexpr std::string_view kNameTaken = "файл с таким именем уже есть";
constexpr std::string_view kInputOutputError = "ошибка ввода-вывода (код ";

}  // namespace vkr::text
