// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The seam between the core and the outside world: every effect that a
// script line, a load or a save has on windows, timers, media, boxes and the
// desktop, in ports sized by concern. Each port is implemented by the object
// that shows it (the Qt game window implements its panels itself); vkr-walk
// implements them all by printing a transcript. All texts passed here are
// UTF-8.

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

// The game window's panels: the Next button, the narration box, the choice
// panel and the name panel, and the debug panel's autosave note.
class GamePanels {
  public:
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

    // An autosave that failed, reported without a box.
    virtual void reportAutosaveFailure(const std::string& text) = 0;

  protected:
    ~GamePanels() = default;
};

// The inventory button, the inventory list (freshly filled, the item card
// closed) and the item card.
class InventoryPanels {
  public:
    virtual void showInventoryList(const std::vector<std::string>& names) = 0;
    virtual bool isInventoryListShown() const = 0;
    // The card's picture has been found showable (Media::problemWith).
    virtual void showItemCard(const ItemCard& card) = 0;
    virtual bool isItemCardShown() const = 0;
    virtual void hideItemCard() = 0;  // the list stays
    virtual void hideInventory() = 0;
    virtual void setInventoryButtonVisible(bool visible) = 0;
    virtual bool isInventoryButtonShown() const = 0;

  protected:
    ~InventoryPanels() = default;
};

// What the game window shows around its text: the background and foreground
// pictures, the drawing layer, and the look the script gives the window.
class GameStage {
  public:
    // Files found showable (Media::problemWith). Clearing puts the blank
    // picture up.
    virtual void showBackground(const std::filesystem::path& file) = 0;
    virtual void showForeground(const std::filesystem::path& file) = 0;
    virtual void clearForeground() = 0;
    // The background picture's offset from its home position (the shake).
    virtual void moveBackground(int dx, int dy) = 0;
    // The drawing layer, shown again after every change.
    virtual void showDrawing(const DrawingLayer& layer) = 0;

    virtual void setNextCaption(const std::string& caption) = 0;
    virtual void setNarrationColor(uint32_t color) = 0;
    virtual void setNarrationTextColor(uint32_t color) = 0;
    virtual void setNarrationFont(const std::string& face) = 0;
    virtual void setControlColor(std::string_view control, ColorRole role, uint32_t color) = 0;

  protected:
    ~GameStage() = default;
};

// The game window's modes: the slide show's marks and menu entries, full
// screen, and the menu's «Назад к вопросу».
class ShowModes {
  public:
    // The check mark of "Слайд шоу", and the radio entry "Другое".
    virtual void setSlideShowChecked(bool checked) = 0;
    virtual void markOtherSlideInterval() = 0;
    virtual void showSlideShowMark(SlideShowMark mark) = 0;
    virtual bool isGameWindowActive() const = 0;

    // Full screen: the window covering the screen without a border, the
    // layout moved to the middle; and back.
    virtual bool isFullScreen() const = 0;
    virtual void enterFullScreen(int bitsPerPixel, int refreshRate) = 0;
    virtual void leaveFullScreen() = 0;

    // Enabled while there is a question to go back to.
    virtual void setGoBackEnabled(bool enabled) = 0;

  protected:
    ~ShowModes() = default;
};

// The title window's texts and its load button.
class TitlePanel {
  public:
    virtual void setTitleTexts(const TitleTexts& texts) = 0;
    virtual void setLoadButtonVisible(bool visible) = 0;

  protected:
    ~TitlePanel() = default;
};

// The save/load window, shown modally until it is closed, and the names of
// its load panel.
class SlotsPanel {
  public:
    virtual void openSlotsWindow(SlotsWindowMode mode) = 0;
    virtual void closeSlotsWindow() = 0;
    virtual void setSlotNameLabels(const std::array<std::string, 3>& names) = 0;

  protected:
    ~SlotsPanel() = default;
};

// The timers: the step timer `obrab`, the shake, the slide show, and the
// launcher's one-shot timers that save and load once the slots window has
// closed.
class Clock {
  public:
    virtual void setStepTimer(bool on) = 0;
    virtual bool isStepTimerOn() const = 0;
    virtual void setShakeTimer(bool on) = 0;
    virtual void setSlideShowTimer(bool on) = 0;
    virtual void setSlideShowInterval(int milliseconds) = 0;
    virtual void armSaveTimer() = 0;
    virtual void armLoadTimer() = 0;

  protected:
    ~Clock() = default;
};

// The windows as a whole, the boxes and the desktop.
class Desktop {
  public:
    // The captions of the launcher, the title window and the game window.
    virtual void setCaptions(const std::string& caption) = 0;
    // Hides the launcher and shows the title window (the auto-start's way in).
    virtual void showTitleScreen() = 0;
    // Hides the title window and shows the game window on black (its start button).
    virtual void leaveTitleScreen() = 0;
    // The game window shown for a loaded game.
    virtual void showGameWindow() = 0;

    // An information box with OK and Cancel: true for OK.
    virtual bool askOkCancel(const std::string& text) = 0;
    // A plain message box (caption: the application title) and an error
    // dialog (caption "Error"); both wait until closed.
    virtual void showMessage(const std::string& text) = 0;
    virtual void showErrorDialog(const std::string& text) = 0;

    // The desktop's web browser and mail program; nothing is waited for.
    virtual void openWebAddress(const std::string& address) = 0;
    virtual void openMailLink(const std::string& link) = 0;

    // Ends the program once the current event has been handled.
    virtual void endProgram() = 0;

  protected:
    ~Desktop() = default;
};

// The music and sound players, and whether a file can be shown or played.
class Media {
  public:
    virtual MediaPlayer& music() = 0;
    virtual MediaPlayer& sound() = 0;
    // Why the file, which exists, cannot be shown or played as `use` (the
    // message the player sees), or none when it can. Asked before a picture
    // is shown and before a player opens the file, so that every front end
    // stops at the same lines with the same messages; the answers come from
    // the desktop's decoders, or from a manifest they wrote.
    virtual std::optional<std::string> problemWith(const std::filesystem::path& file, MediaUse use,
                                                   DeviceType device) = 0;

  protected:
    ~Media() = default;
};

// Every port, as the core reaches them.
class Screen {
  public:
    virtual GamePanels& panels() = 0;
    virtual InventoryPanels& inventory() = 0;
    virtual GameStage& stage() = 0;
    virtual ShowModes& modes() = 0;
    virtual TitlePanel& title() = 0;
    virtual SlotsPanel& saveSlots() = 0;
    virtual Clock& clock() = 0;
    virtual Desktop& desktop() = 0;
    virtual Media& media() = 0;

  protected:
    ~Screen() = default;
};

// Every port as one object, for a screen that has no windows of its own to
// hold them: a recording, a page, a benchmark.
class EveryPort : public GamePanels,
                  public InventoryPanels,
                  public GameStage,
                  public ShowModes,
                  public TitlePanel,
                  public SlotsPanel,
                  public Clock,
                  public Desktop,
                  public Media {
  public:
    virtual ~EveryPort() = default;
};

// The screen whose ports are all one object.
class OneObjectScreen final : public Screen {
  public:
    explicit OneObjectScreen(EveryPort& ports) : ports_(ports) {}

    GamePanels& panels() override { return ports_; }
    InventoryPanels& inventory() override { return ports_; }
    GameStage& stage() override { return ports_; }
    ShowModes& modes() override { return ports_; }
    TitlePanel& title() override { return ports_; }
    SlotsPanel& saveSlots() override { return ports_; }
    Clock& clock() override { return ports_; }
    Desktop& desktop() override { return ports_; }
    Media& media() override { return ports_; }

  private:
    EveryPort& ports_;
};

}  // namespace vkr
