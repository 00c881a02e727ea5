#pragma once
// A Screen that prints one line per effect, for vkr-walk and the tests. It
// also keeps what a player would see of the controls that decide what can be
// pressed next (step timer, Next button, panels).

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "interpreter/screen.h"

namespace vkr {

class TranscriptScreen : public Screen {
public:
    explicit TranscriptScreen(std::ostream& out) : out_(out) {}

    void print(const std::string& line) { out_ << line << '\n'; }

    bool stepTimerOn() const { return stepTimer_; }
    bool nextEnabled() const { return nextEnabled_; }
    bool choiceShown() const { return choiceShown_; }
    bool answerShown(int n) const { return choiceShown_ && choice_.shown[static_cast<std::size_t>(n - 1)]; }
    bool nameShown() const { return nameShown_; }
    bool ended() const { return ended_; }

    void setStepTimer(bool on) override { stepTimer_ = on; }
    void setNextEnabled(bool enabled) override { nextEnabled_ = enabled; }
    void setNarration(const std::string& text) override;
    void appendNarration(const std::string& line) override;
    void showChoice(const ChoicePanel& panel) override;
    void hideChoice() override;
    void showNameEntry(const std::string& suggested) override;
    void hideNameEntry() override;
    void hideInventory() override;
    void setTitleTexts(const TitleTexts& texts) override;
    void setCaptions(const std::string& caption) override;
    void setInventoryButtonVisible(bool visible) override;
    void setLoadButtonVisible(bool visible) override;
    void showTitleScreen() override;
    void leaveTitleScreen() override;
    void startScenarioSlideShow(int intervalSeconds) override;
    void showMessage(const std::string& text) override;
    void showErrorDialog(const std::string& text) override;
    void endProgram() override;

private:
    void printNarration();

    std::ostream& out_;
    bool stepTimer_ = false;
    bool nextEnabled_ = true;
    bool choiceShown_ = false;
    bool nameShown_ = false;
    bool inventoryShown_ = false;
    bool ended_ = false;
    ChoicePanel choice_;
    std::vector<std::string> narration_;
};

// The lines that TranscriptScreen and vkr-walk print, for --help.
extern const char* const kTranscriptLines;

}  // namespace vkr
