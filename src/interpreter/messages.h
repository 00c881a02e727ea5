/*
 * Keeps the wording in one place as compile-time string views, which callers copy into a
 * std::string where they need to join or pass one. Some entries are fragments meant to stand
 * around a value, so the spaces and punctuation at their ends are part of the text. Being
 * constexpr, each constant is local to the source file that includes it, so many files can do so
 * without clashing.
 */
#pragma once
// The program's fixed texts, exactly as the player sees them (UTF-8).

#include <string_view>

namespace vkr::text {

constexpr std::string_view kApplicationTitle = "Zidozi Dezo Vevivizedez";
// The load compares a scenario's required version with this text exactly, so changing it decides
// which scenarios bring up the mismatch message.
constexpr std::string_view kProgramVersion = "1.1";
// Repeats the version number by hand, so it has to change together with kProgramVersion.
constexpr std::string_view kVersionMark = "(VKR v1.1)";

constexpr std::string_view kScriptLimit = "Ошибка сценария. Программа будет завершена.";
constexpr std::string_view kNoTitleFile = "Нет титульного файла сценария! Выполнение невозможно!";
constexpr std::string_view kTitleFileHint =
    "Убедитесь что файл \"title.gmt\" находится в директории scenaries.";
// The required version follows this part and the program's version follows the middle one; both
// parts end in "v" so that the number joins directly.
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
constexpr std::string_view kQuestionBoxAtStart = "Текст вопроса";

constexpr std::string_view kPictureMissing = "Ошибка! Файл изображения не найден.";
constexpr std::string_view kMusicMissing = "Ошибка! Музыкальный файл не найден.";
constexpr std::string_view kSoundMissing = "Ошибка! Звуковой файл не найден.";
// The count follows the trailing space: three items read "Кол: 3".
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

}  // namespace vkr::text
