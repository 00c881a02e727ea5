// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The windows' own fixed texts, exactly as the player sees them (UTF-8):
// captions, hints, the about box, the windows' questions and warnings.
// The core's texts live in scenario/messages.h.

#include <QString>

namespace vkr::ui::texts {

// Holds the windows' fixed texts as UTF-8 char arrays, with qt() as the step that turns one into a
// QString when a control is built. Texts with %1, %2 or %3 are patterns for QString::arg, so their
// markers must survive any rewording. The nested namespace spoken keeps what screen readers say
// apart from what is drawn, because a button showing only a sign or a short word needs a fuller
// name there.
inline QString qt(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The caption of the error dialogs.
inline constexpr char kErrorCaption[] = "Error";

// Without the program's archive module no archive can be opened.
inline constexpr char kNoArchiveModule[] =
    "Не удалось загрузить модуль архивов программы: переустановите программу.";

// Without the program's picture module nothing can be shown.
inline constexpr char kNoPictureModule[] =
    "Не удалось загрузить модуль рисунков программы: переустановите программу.";

// The launcher.
inline constexpr char kLauncherHint[] =
    "Выделите интересующий \nвас сценарий и нажмите \nзагрузить сценарий.";
inline constexpr char kLoadScenario[] = "Загрузить сценарий";
inline constexpr char kExit[] = "Выход";
// The title window uses this both as its window title and as the first text of its large label;
// setTitleTexts later replaces the label's text but leaves the window title alone.
inline constexpr char kProgramName[] = "Velko's Dezo Vevivizedez";
inline constexpr char kAboutButton[] = "?";
inline constexpr char kOptionsButton[] = "опц";
inline constexpr char kNoScenarioChosen[] = "Не выбран сценарий!";
// The pieces are joined into one string with nothing between them, so each piece but the last ends
// with its own space; without it two words would run together.
inline constexpr char kAbout1[] =
    "Zidozi dezo vevivizedez - это новый мощный текстовый интерпретатор позволяющий создавать "
    "текстовые адвенчуры поддерживающие графику, звуки, само собой текст, вопросы и выбор "
    "вариантов ответа, служебные функции и прочее";
inline constexpr char kAbout2[] =
    "Теперь любой желающий сможет создать несложную игру даже не изучая языки программирования "
    "или сложные игровые редакторы!";
// This text and the next are fragments of one sentence: the spaces at their edges keep the words
// apart from whatever is put after each of them.
inline constexpr char kAbout3Start[] = "По всем вопросам обращаться на ";
inline constexpr char kAbout3Middle[] = " или посетите официальный сайт ";

// The title window.
inline constexpr char kGameVersion[] = "Game version:";
inline constexpr char kStartScenario[] = "Запустить сценарий";
inline constexpr char kLoadSavedGame[] = "Загрузить сохранение";
inline constexpr char kContinue[] = "Продолжить";

// The game window.
inline constexpr char kInventory[] = "inv";
inline constexpr char kChoiceOk[] = "OK";
inline constexpr char kEnterName[] = "Введите имя:";
inline constexpr char kNameOk[] = "ок";
inline constexpr char kDebugHeading[] = "Отладка";
inline constexpr char kDebugStepAtStart[] = "Шаг: 000";
inline constexpr char kDebugLineAtStart[] = "Строка: йййй";
inline constexpr char kListing[] = "Листинг";
inline constexpr char kCloseListing[] = "x";
inline constexpr char kRefreshListing[] = "Обновить";
inline constexpr char kFullScreenEntry[] = "Полный экран";
inline constexpr char kSlideShowEntry[] = "Слайд шоу";
inline constexpr char kSlideIntervalEntry[] = "Интервал слайд шоу";
// With arg(5) this reads "5 сек"; the abbreviation spares the different Russian plural endings for
// 1, 2 and 5.
inline constexpr char kSecondsEntry[] = "%1 сек";
inline constexpr char kOtherIntervalEntry[] = "Другое";
inline constexpr char kOptionsEntry[] = "Опции";
inline constexpr char kRestartEntry[] = "Перезагрузить программу";
inline constexpr char kZoomEntry[] = "Масштаб";
// The multiplication sign takes two bytes in UTF-8, so reading this as Latin-1 would show two
// wrong characters. With arg(1.5) the entry reads "1.5×", with a point whatever the locale, since
// the marker is not %L1.
inline constexpr char kZoomStepEntry[] = "%1×";
inline constexpr char kZoomFitEntry[] = "По размеру экрана";
inline constexpr char kReadAloudEntry[] = "Читать вслух";
inline constexpr char kReadAloudEntryWithNote[] = "Читать вслух (%1)";
inline constexpr char kRecordEntry[] = "Записывать прохождение";
inline constexpr char kRecordFileCaption[] = "Куда записывать прохождение";
// This has the form of a Qt file dialog filter: the description is free text, but the pattern in
// parentheses decides which files are listed.
inline constexpr char kRecordFileFilter[] = "Прохождения (*.acts)";
inline constexpr char kRecordingNotWritten[] = "Не удалось записать прохождение в файл «%1».";
// Each line starts with # to be a comment in the recording and ends in '\n', the last one too, so
// that whatever is written next begins on its own line.
inline constexpr char kRecordingHeader[] =
    "# Прохождение, записанное проигрывателем.\n"
    "# Повторить: vkr-walk ПАПКА_СЦЕНАРИЯ ЭТОТ_ФАЙЛ\n";
inline constexpr char kRecordingMidGame[] =
    "# Запись начата посреди игры: vkr-walk играет сценарий с начала, и её\n"
    "# действия совпадут с игрой, только если до них ничего не было сделано.\n";
// The title window passes this to noteInRecording after continueGame has succeeded. It warns that
// a replay from the scenario's start would not match the acts that follow.
inline constexpr char kRecordingContinued[] =
    "# Игра продолжена с автозаписи: её действия повторит только\n"
    "# vkr-walk --continue ПАПКА_СЦЕНАРИЯ ЭТОТ_ФАЙЛ с той же автозаписью.\n";
inline constexpr char kBackToQuestionEntry[] = "Назад к вопросу";
inline constexpr char kHistoryEntry[] = "История";
inline constexpr char kRestartQuestion[] =
    "Вы действительно хотите перезапустить программу? (Весь несохраненный прогресс будет "
    "потерян)";

// The save/load window.
inline constexpr char kSlotsCaption[] = "Сохранение / Загрузка";
// The leading space belongs to this caption and the next; the panel headings below hold the same
// words without it, so the two pairs are not interchangeable.
inline constexpr char kSavingCaption[] = " Сохранение";
inline constexpr char kLoadingCaption[] = " Загрузка";
inline constexpr char kSavePanelHeading[] = "Сохранение";
inline constexpr char kLoadPanelHeading[] = "Загрузка";
inline constexpr char kSlot[] = "Слот %1";
inline constexpr char kSave[] = "Сохранить";
inline constexpr char kLoad[] = "Загрузить";
inline constexpr char kClose[] = "Закрыть";
inline constexpr char kSavedAt[] = "Сохранено %1";

// The window "История".
inline constexpr char kHistoryCaption[] = "История";
inline constexpr char kSaveHistory[] = "Сохранить…";
inline constexpr char kSaveHistoryCaption[] = "Сохранить историю";
inline constexpr char kHistoryFileName[] = "История.txt";
// Two semicolons separate the filters of a Qt file dialog; a single one would not split them. The
// first filter matches the .txt ending of kHistoryFileName.
inline constexpr char kTextFiles[] = "Текст (*.txt);;Все файлы (*)";

// The options window.
inline constexpr char kOptionsCaption[] = "Опции";
inline constexpr char kPlayMusic[] = "Проигрывать музыку";
inline constexpr char kPlaySound[] = "Проигрывать звук";
inline constexpr char kSafeSound[] = "Безопасный звук";
inline constexpr char kValidateVersions[] = "Проверять версии сценариев";
inline constexpr char kTransparentButtons[] = "Прозрачные кнопки";
inline constexpr char kFullScreenSettings[] = "Настройки полноэкранного режима";
inline constexpr char kApply[] = "Применить";
inline constexpr char kAutosave[] = "Автозапись";
// The text quotes the caption kContinue and names the autosave file, so renaming either means
// changing this hint as well.
inline constexpr char kAutosaveHint[] =
    "Автосохранение: игра записывается в saves/auto.gms после каждого ответа, имени и смены "
    "сцены и при закрытии окна игры; «Продолжить» на титульном экране её загружает.";
inline constexpr char kSafeSoundWarning[] =
    "ВНИМАНИЕ: Включайте эту опцию только в том случае, если у вас возникают проблемы при "
    "запуске некоторых сценариев, а затем отключайте.";

// What screen readers call the controls, and say of them.
namespace spoken {
// The title window hands its entry from this group to nameForScreenReaders as a plain char array,
// without qt(), unlike the captions it draws.
inline constexpr char kScenarios[] = "Сценарии";
inline constexpr char kScenariosHelp[] = "Стрелками выберите сценарий, Enter загружает его";
inline constexpr char kHint[] = "Подсказка";
inline constexpr char kAboutPanel[] = "О программе";
inline constexpr char kWebAddress[] = "Сайт";
inline constexpr char kEmail[] = "Почта";
inline constexpr char kAbout[] = "О программе";
inline constexpr char kVersion[] = "Версия";
inline constexpr char kOptions[] = "Опции";
inline constexpr char kTitlePicture[] = "Титульный рисунок";
inline constexpr char kTitle[] = "Название сценария";
inline constexpr char kBackground[] = "Фоновый рисунок";
inline constexpr char kDrawing[] = "Рисунок поверх фона";
inline constexpr char kForeground[] = "Рисунок переднего плана";
inline constexpr char kInventoryButton[] = "Вещи";
// Help texts here name keys, so a change to the key handling must be carried over to them, or a
// listener is told to press the wrong key.
inline constexpr char kInventoryButtonHelp[] = "Открыть или закрыть список вещей, клавиша I";
inline constexpr char kNextHelp[] = "Следующая строка истории, пробел или Enter";
inline constexpr char kSlideShowRunning[] = "Слайд-шоу идёт";
inline constexpr char kSlideShowPaused[] = "Слайд-шоу на паузе";
inline constexpr char kNarration[] = "Повествование";
inline constexpr char kStorySoFar[] = "История игры";
inline constexpr char kQuestionPanel[] = "Вопрос";
inline constexpr char kQuestionText[] = "Текст вопроса";
// One arg call fills both markers, because QString::arg replaces every occurrence of the lowest
// number: arg(2) gives "Ответ 2, клавиша 2". A second call would find nothing left to fill.
inline constexpr char kAnswerHelp[] = "Ответ %1, клавиша %1";
inline constexpr char kAnswer[] = "Ответить";
inline constexpr char kAnswerOkHelp[] = "Выбрать отмеченный ответ, Enter";
inline constexpr char kNamePanel[] = "Ввод имени";
inline constexpr char kName[] = "Имя";
// This name also exists in the enclosing namespace with the drawn caption, as do kCloseListing and
// kRefreshListing. Write spoken:: in front: without it, code in texts gets the caption, and
// importing both namespaces makes the name ambiguous.
inline constexpr char kNameOk[] = "Подтвердить имя";
inline constexpr char kNameOkHelp[] = "Enter";
inline constexpr char kInventoryPanel[] = "Вещи";
inline constexpr char kInventoryList[] = "Список вещей";
inline constexpr char kItemCard[] = "Карточка вещи";
inline constexpr char kItemPicture[] = "Рисунок вещи";
inline constexpr char kItemCount[] = "Количество";
inline constexpr char kItemName[] = "Название вещи";
inline constexpr char kItemDescription[] = "Описание вещи";
inline constexpr char kItemPictureTop[] = "Рамка над рисунком вещи";
inline constexpr char kItemPictureBottom[] = "Рамка под рисунком вещи";
inline constexpr char kDebugPanel[] = "Отладка";
inline constexpr char kListingPanel[] = "Листинг сценария";
inline constexpr char kListingText[] = "Текст сценария";
inline constexpr char kCloseListing[] = "Закрыть листинг";
inline constexpr char kRefreshListing[] = "Обновить листинг";
inline constexpr char kSlotName[] = "Имя слота %1";
inline constexpr char kSlotSave[] = "Сохранить в слот %1";
inline constexpr char kSlotLoad[] = "Загрузить из слота %1";
// The slot number goes in first and the time second: arg(3) followed by arg("12:00") gives "Слот 3
// сохранён 12:00".
inline constexpr char kSlotSavedAt[] = "Слот %1 сохранён %2";
inline constexpr char kSlotEmpty[] = "Слот %1 пуст";
inline constexpr char kSavePanel[] = "Сохранение";
inline constexpr char kLoadPanel[] = "Загрузка";
inline constexpr char kDepth[] = "Глубина цвета";
inline constexpr char kRate[] = "Частота обновления";
inline constexpr char kApplyFullScreen[] = "Применить настройки полноэкранного режима";
inline constexpr char kApplyOptions[] = "Применить опции и закрыть";
// What is announced: a question with its answers, an item card.
inline constexpr char kQuestionAnnounced[] = "Вопрос: %1";
inline constexpr char kAnswerAnnounced[] = "Ответ %1: %2";
// Fill all three in one call, arg(a, b, c). With chained calls, a first text containing "%2" would
// have that part replaced by the second value too.
inline constexpr char kItemAnnounced[] = "%1. %2. %3";
// The suggested name is the last value, so even chained calls leave a percent sign in it
// untouched.
inline constexpr char kNameAsked[] = "%1 %2";  // "Введите имя:" and the name suggested
}  // namespace spoken

}  // namespace vkr::ui::texts
