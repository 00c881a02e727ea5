#pragma once
// The seam between the core and the outside world: every effect that a
// script line, a load or a save has on windows, timers, media, dialogs and
// the shell. The Qt windows implement it with widgets, vkr-walk by printing a
// transcript, tests by recording. All texts passed here are UTF-8.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/drawing_layer.h"
#include "interpreter/media_player.h"

namespace vkr {

struct TitleTexts {
    std::string title;
    uint32_t titleColor = 0;
    std::string versionLine;
    uint32_t versionColor = 0;
    std::array<std::string, 3> credits;
    uint32_t creditColor = 0;
};

struct ChoicePanel {
    std::string question;
    std::array<std::string, 4> answers;
    std::array<bool, 4> shown{true, true, true, true};
};

struct ItemCard {
    std::optional<std::filesystem::path> picture;  // none: the placeholder picture
    std::string count;                             // "Кол: 3"
    std::string name;
    std::string description;
};

// A colour the styles set, named by control and property.
enum class ColorRole { Background, Text };

enum class SlideShowMark { None, Running, Paused };

enum class SlotsWindowMode { Saving, Loading };

class Screen {
  public:
    virtual ~Screen() = default;

    // The step timer `obrab` and the Next button.
    virtual void setStepTimer(bool on) = 0;
    virtual bool isStepTimerOn() const = 0;
    virtual void setNextEnabled(bool enabled) = 0;
    virtual bool isNextEnabled() const = 0;

    // The narration box: its whole text, or one more line at its end.
    virtual void setNarration(const std::string& text) = 0;
    virtual void appendNarration(const std::string& line) = 0;

    // The choice panel (answers unchecked when shown) and the name panel.
    virtual void showChoice(const ChoicePanel& panel) = 0;
    virtual void hideChoice() = 0;
    virtual bool isChoiceShown() const = 0;
    virtual bool isAnswerShown(int answer) const = 0;  // 1 to 4
    // The ticked answer, 1 to 4, or 0; ticking one clears the others.
    virtual int checkedAnswer() const = 0;
    virtual void checkAnswer(int answer) = 0;
    virtual void showNameEntry(const std::string& suggested) = 0;
    virtual void hideNameEntry() = 0;
    virtual bool isNameEntryShown() const = 0;
    // What the name field holds now.
    virtual std::string typedName() const = 0;

    // The inventory list (freshly filled, the item card closed), the item
    // card, and closing both.
    virtual void showInventoryList(const std::vector<std::string>& names) = 0;
    virtual bool isInventoryListShown() const = 0;
    // Throws MediaError, before anything is filled, when the item's picture
    // exists but cannot be decoded.
    virtual void showItemCard(const ItemCard& card) = 0;
    virtual bool isItemCardShown() const = 0;
    virtual void hideItemCard() = 0;  // the list stays
    virtual void hideInventory() = 0;
    virtual void setInventoryButtonVisible(bool visible) = 0;
    virtual bool isInventoryButtonShown() const = 0;

    // The background and foreground pictures; both throw MediaError when the
    // file exists but cannot be decoded. Clearing puts the blank picture up.
    virtual void showBackground(const std::filesystem::path& file) = 0;
    virtual void showForeground(const std::filesystem::path& file) = 0;
    virtual void clearForeground() = 0;
    // The background picture's offset from its home position (the shake).
    virtual void moveBackground(int dx, int dy) = 0;
    virtual void setShakeTimer(bool on) = 0;
    // The drawing layer, shown again after every change.
    virtual void showDrawing(const DrawingLayer& layer) = 0;

    // The music and sound players.
    virtual MediaPlayer& music() = 0;
    virtual MediaPlayer& sound() = 0;

    // The look of the game window.
    virtual void setNextCaption(const std::string& caption) = 0;
    virtual void setNarrationColor(uint32_t color) = 0;
    virtual void setNarrationTextColor(uint32_t color) = 0;
    virtual void setNarrationFont(const std::string& face) = 0;
    virtual void setControlColor(std::string_view control, ColorRole role, uint32_t color) = 0;

    // The desktop's web browser and mail program; nothing is waited for.
    virtual void openWebAddress(const std::string& address) = 0;
    virtual void openMailLink(const std::string& link) = 0;

    // The title window, the captions of the three main windows, the title
    // window's load button.
    virtual void setTitleTexts(const TitleTexts& texts) = 0;
    virtual void setCaptions(const std::string& caption) = 0;
    virtual void setLoadButtonVisible(bool visible) = 0;
    // Hides the launcher and shows the title window (the auto-start's way in).
    virtual void showTitleScreen() = 0;
    // Hides the title window and shows the game window on black (its start button).
    virtual void leaveTitleScreen() = 0;

    // The slide show: its timer, the check mark of "Слайд шоу", the marks.
    virtual void setSlideShowTimer(bool on) = 0;
    virtual void setSlideShowInterval(int milliseconds) = 0;
    virtual void setSlideShowChecked(bool checked) = 0;
    virtual void markOtherSlideInterval() = 0;  // the radio entry "Другое"
    virtual void showSlideShowMark(SlideShowMark mark) = 0;
    virtual bool isGameWindowActive() const = 0;

    // Full screen: the window covering the screen without a border, the
    // layout moved to the middle; and back.
    virtual bool isFullScreen() const = 0;
    virtual void enterFullScreen(int bitsPerPixel, int refreshRate) = 0;
    virtual void leaveFullScreen() = 0;

    // The save/load window, shown modally until it is closed; the names of
    // its load panel; the launcher's one-shot timers that save and load once
    // the window has closed; the game window shown for a loaded game.
    virtual void openSlotsWindow(SlotsWindowMode mode) = 0;
    virtual void closeSlotsWindow() = 0;
    virtual void setSlotNameLabels(const std::array<std::string, 3>& names) = 0;
    virtual void armSaveTimer() = 0;
    virtual void armLoadTimer() = 0;
    virtual void showGameWindow() = 0;

    // An information box with OK and Cancel: true for OK.
    virtual bool askOkCancel(const std::string& text) = 0;

    // A plain message box (caption: the application title) and an error
    // dialog (caption "Error"); both wait until closed.
    virtual void showMessage(const std::string& text) = 0;
    virtual void showErrorDialog(const std::string& text) = 0;

    // Ends the program once the current event has been handled.
    virtual void endProgram() = 0;

    // The game window's "Назад к вопросу" (and its key): enabled while there
    // is a question to go back to.
    virtual void setGoBackEnabled(bool enabled) = 0;
    // An autosave that failed, reported without a box (UTF-8).
    virtual void reportAutosaveFailure(const std::string& text) = 0;
};

}  // namespace vkr
