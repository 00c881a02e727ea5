#pragma once
// The seam between the core and the outside world: every effect that a
// script line, a load or a save has on windows, timers, media, dialogs and
// the shell. The Qt windows implement it with widgets, vkr-walk by printing a
// transcript, tests by recording. All texts passed here are UTF-8.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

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

class Screen {
public:
    virtual ~Screen() = default;

    // The step timer `obrab` and the Next button.
    virtual void setStepTimer(bool on) = 0;
    virtual void setNextEnabled(bool enabled) = 0;

    // The narration box: its whole text, or one more line at its end.
    virtual void setNarration(const std::string& text) = 0;
    virtual void appendNarration(const std::string& line) = 0;

    // The choice panel (answers unchecked when shown) and the name panel.
    virtual void showChoice(const ChoicePanel& panel) = 0;
    virtual void hideChoice() = 0;
    virtual void showNameEntry(const std::string& suggested) = 0;
    virtual void hideNameEntry() = 0;
    // Closes the inventory list and the item card.
    virtual void hideInventory() = 0;

    // The title window, the captions of the three main windows, the
    // inventory button, the title window's load button.
    virtual void setTitleTexts(const TitleTexts& texts) = 0;
    virtual void setCaptions(const std::string& caption) = 0;
    virtual void setInventoryButtonVisible(bool visible) = 0;
    virtual void setLoadButtonVisible(bool visible) = 0;
    // Hides the launcher and shows the title window (the auto-start's way in).
    virtual void showTitleScreen() = 0;
    // Hides the title window and shows the game window on black (its start button).
    virtual void leaveTitleScreen() = 0;

    // A scenario's slide-show settings: the timer's interval, the check marks
    // of "Слайд шоу" and "Другое", the timer switched on.
    virtual void startScenarioSlideShow(int intervalSeconds) = 0;

    // A plain message box (caption: the application title) and an error
    // dialog (caption "Error"); both wait until closed.
    virtual void showMessage(const std::string& text) = 0;
    virtual void showErrorDialog(const std::string& text) = 0;

    // Ends the program once the current event has been handled.
    virtual void endProgram() = 0;
};

}  // namespace vkr
