#pragma once
// A Screen that prints one line per effect, for vkr-walk and the tests. It
// also keeps what a player would see of the controls that decide what can be
// pressed next (step timer, Next button, panels, timers).

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/screen.h"
#include "transcript_player.h"

namespace vkr {

class TranscriptScreen : public Screen {
  public:
    // Decodes a picture as the windows would (throws MediaError), or nothing.
    using PictureCheck = std::function<void(const std::filesystem::path&)>;

    // Who answers the modal boxes and windows that wait for the player.
    class Modals {
      public:
        virtual ~Modals() = default;
        virtual bool answerOkCancel() = 0;
        virtual void runSlotsWindow(SlotsWindowMode mode) = 0;
        // A modal box is open: the timers go on firing until it is closed.
        virtual void whileBoxIsOpen() = 0;
    };
    void setModals(Modals* modals) { modals_ = modals; }

    explicit TranscriptScreen(std::ostream& out) : out_(out) {}

    void print(const std::string& line) { out_ << line << '\n'; }
    // Pictures are named relative to this folder (the scenario's).
    void setScenarioFolder(const std::filesystem::path& folder) { scenarioFolder_ = folder; }
    void setPictureCheck(PictureCheck check) { pictureCheck_ = std::move(check); }
    TranscriptPlayer& musicPlayer() { return music_; }
    TranscriptPlayer& soundPlayer() { return sound_; }
    std::string nameOf(const std::filesystem::path& file) const;

    bool stepTimerOn() const { return stepTimer_; }
    bool nextEnabled() const { return nextEnabled_; }
    const ChoicePanel& choicePanel() const { return choice_; }
    bool answerShown(int n) const {
        return choiceShown_ && choice_.shown[static_cast<std::size_t>(n - 1)];
    }
    bool ended() const { return ended_; }
    bool titleScreenShown() const { return titleScreenShown_; }
    // The narration box's whole text, its lines joined by line ends.
    std::string narrationText() const;
    bool gameWindowShown() const { return gameWindowShown_; }
    bool isListedInInventory(const std::string& name) const;
    bool isSlotsWindowOpen() const { return slotsWindowOpen_; }
    // Takes an armed one-shot timer: true when it was armed.
    bool takeSaveTimer() { return std::exchange(saveArmed_, false); }
    bool takeLoadTimer() { return std::exchange(loadArmed_, false); }
    int messagesShown() const { return messages_; }
    // The text of the last message box or error dialog.
    const std::string& lastMessage() const { return lastMessage_; }
    bool shakeTimerOn() const { return shakeTimer_; }
    bool slideShowTimerOn() const { return slideShowTimer_; }
    int slideShowInterval() const { return slideShowInterval_; }

    void setStepTimer(bool on) override { stepTimer_ = on; }
    bool isStepTimerOn() const override { return stepTimer_; }
    void setNextEnabled(bool enabled) override { nextEnabled_ = enabled; }
    bool isNextEnabled() const override { return nextEnabled_; }
    void setNarration(const std::string& text) override;
    void appendNarration(const std::string& line) override;
    void showChoice(const ChoicePanel& panel) override;
    void hideChoice() override;
    bool isChoiceShown() const override { return choiceShown_; }
    bool isAnswerShown(int answer) const override { return answerShown(answer); }
    int checkedAnswer() const override { return checkedAnswer_; }
    void checkAnswer(int answer) override;
    void showNameEntry(const std::string& suggested) override;
    void hideNameEntry() override;
    bool isNameEntryShown() const override { return nameShown_; }
    std::string typedName() const override { return nameField_; }
    void showInventoryList(const std::vector<std::string>& names) override;
    bool isInventoryListShown() const override { return inventoryShown_; }
    void showItemCard(const ItemCard& card) override;
    bool isItemCardShown() const override { return itemCardShown_; }
    void hideItemCard() override;
    void hideInventory() override;
    void setInventoryButtonVisible(bool visible) override;
    bool isInventoryButtonShown() const override { return inventoryButtonShown_; }
    void showBackground(const std::filesystem::path& file) override;
    void showForeground(const std::filesystem::path& file) override;
    void clearForeground() override;
    void moveBackground(int dx, int dy) override;
    void setShakeTimer(bool on) override;
    void showDrawing(const DrawingLayer& layer) override;
    MediaPlayer& music() override { return music_; }
    MediaPlayer& sound() override { return sound_; }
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
    bool isGameWindowActive() const override { return true; }
    bool isFullScreen() const override { return fullScreen_; }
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
    void setGoBackEnabled(bool enabled) override { goBackEnabled_ = enabled; }
    bool goBackEnabled() const { return goBackEnabled_; }
    void reportAutosaveFailure(const std::string& text) override;

  private:
    void printNarration();
    void checkPicture(const std::filesystem::path& file) const;

    std::ostream& out_;
    std::filesystem::path scenarioFolder_;
    PictureCheck pictureCheck_;
    TranscriptPlayer music_{*this, "music"};
    TranscriptPlayer sound_{*this, "sound"};
    bool stepTimer_ = false;
    bool nextEnabled_ = true;
    bool choiceShown_ = false;
    bool nameShown_ = false;
    bool inventoryShown_ = false;
    bool itemCardShown_ = false;
    bool inventoryButtonShown_ = false;
    int checkedAnswer_ = 0;
    std::string nameField_;
    bool ended_ = false;
    bool shakeTimer_ = false;
    bool slideShowTimer_ = false;
    int slideShowInterval_ = 3000;
    bool fullScreen_ = false;
    SlideShowMark mark_ = SlideShowMark::None;
    Modals* modals_ = nullptr;
    bool slotsWindowOpen_ = false;
    bool saveArmed_ = false;
    bool loadArmed_ = false;
    bool gameWindowShown_ = false;
    bool titleScreenShown_ = false;
    bool goBackEnabled_ = false;
    int messages_ = 0;
    std::string lastMessage_;
    ChoicePanel choice_;
    std::vector<std::string> narration_;
    std::vector<std::string> inventory_;
};

// The lines that TranscriptScreen and vkr-walk print, for --help.
extern const char* const kTranscriptLines;

}  // namespace vkr
