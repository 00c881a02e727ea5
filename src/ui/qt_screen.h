#pragma once
// The Qt program's Screen: every effect of the core, sent to the window that
// shows it, to the timers, the media players, the boxes or the desktop.

#include "interpreter/screen.h"

namespace vkr {
struct Picture;
}

namespace vkr::ui {

class Program;

class QtScreen : public Screen {
  public:
    explicit QtScreen(Program& program) : program_(program) {}

    void setStepTimer(bool on) override;
    bool isStepTimerOn() const override;
    void setNextEnabled(bool enabled) override;
    bool isNextEnabled() const override;
    void setNarration(const std::string& text) override;
    void appendNarration(const std::string& line) override;
    void showChoice(const ChoicePanel& panel) override;
    void hideChoice() override;
    bool isChoiceShown() const override;
    bool isAnswerShown(int answer) const override;
    int checkedAnswer() const override;
    void checkAnswer(int answer) override;
    void showNameEntry(const std::string& suggested) override;
    void hideNameEntry() override;
    bool isNameEntryShown() const override;
    std::string typedName() const override;
    void showInventoryList(const std::vector<std::string>& names) override;
    bool isInventoryListShown() const override;
    void showItemCard(const ItemCard& card) override;
    bool isItemCardShown() const override;
    void hideItemCard() override;
    void hideInventory() override;
    void setInventoryButtonVisible(bool visible) override;
    bool isInventoryButtonShown() const override;
    void showBackground(const std::filesystem::path& file) override;
    void showForeground(const std::filesystem::path& file) override;
    void clearForeground() override;
    void moveBackground(int dx, int dy) override;
    void setShakeTimer(bool on) override;
    void showDrawing(const DrawingLayer& layer) override;
    MediaPlayer& music() override;
    MediaPlayer& sound() override;
    void setNextCaption(const std::string& caption) override;
    void setNarrationColor(uint32_t color) override;
    void setNarrationTextColor(uint32_t color) override;
    void setNarrationFont(const std::string& face) override;
    void setControlColor(std::string_view control, ColorRole role, uint32_t color) override;
    void openWebAddress(const std::string& address) override;
    void openMailLink(const std::string& link) override;
    void setTitleTexts(const TitleTexts& texts) override;
    void setCaptions(const std::string& caption) override;
    void setLoadButtonVisible(bool visible) override;
    void showTitleScreen() override;
    void leaveTitleScreen() override;
    void setSlideShowTimer(bool on) override;
    void setSlideShowInterval(int milliseconds) override;
    void setSlideShowChecked(bool checked) override;
    void markOtherSlideInterval() override;
    void showSlideShowMark(SlideShowMark mark) override;
    bool isGameWindowActive() const override;
    bool isFullScreen() const override;
    void enterFullScreen(int bitsPerPixel, int refreshRate) override;
    void leaveFullScreen() override;
    void openSlotsWindow(SlotsWindowMode mode) override;
    void closeSlotsWindow() override;
    void setSlotNameLabels(const std::array<std::string, 3>& names) override;
    void armSaveTimer() override;
    void armLoadTimer() override;
    void showGameWindow() override;
    bool askOkCancel(const std::string& text) override;
    void showMessage(const std::string& text) override;
    void showErrorDialog(const std::string& text) override;
    void endProgram() override;
    void setGoBackEnabled(bool enabled) override;
    void reportAutosaveFailure(const std::string& text) override;

  private:
    // A picture of the scenario, its errors naming it as the script does.
    Picture scenarioPicture(const std::filesystem::path& file);
    Program& program_;
};

}  // namespace vkr::ui
