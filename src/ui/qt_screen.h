// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Qt program's Screen: each port is the object that shows it (the game,
// title and slots windows, the timers, the media), and the program object
// itself is the desktop: the windows as a whole, the boxes and the links.

#include "interpreter/screen.h"

namespace vkr::ui {

class Program;

class QtScreen final : public Screen, public Desktop {
  public:
    explicit QtScreen(Program& program) : program_(program) {}

    GamePanels& panels() override;
    InventoryPanels& inventory() override;
    GameStage& stage() override;
    ShowModes& modes() override;
    TitlePanel& title() override;
    SlotsPanel& saveSlots() override;
    Clock& clock() override;
    Desktop& desktop() override { return *this; }
    Media& media() override;

    void setCaptions(const std::string& caption) override;
    void showTitleScreen() override;
    void leaveTitleScreen() override;
    void showGameWindow() override;
    bool askOkCancel(const std::string& text) override;
    void showMessage(const std::string& text) override;
    void showErrorDialog(const std::string& text) override;
    void openWebAddress(const std::string& address) override;
    void openMailLink(const std::string& link) override;
    void endProgram() override;

  private:
    Program& program_;
};

}  // namespace vkr::ui
