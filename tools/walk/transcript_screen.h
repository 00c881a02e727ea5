// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A Screen that prints one line per effect, for vkr-walk and the tests. It
// also keeps what a player would see of the controls that decide what can be
// pressed next (step timer, Next button, panels, timers).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/screen.h"
#include "transcript_player.h"

namespace vkr {

class TranscriptScreen : public Screen {
  public:
    // Whether a file can be shown or played, as the media port answers it;
    // none: every file can.
    using MediaCheck = std::function<std::optional<std::string>(const std::filesystem::path&,
                                                                MediaUse, DeviceType)>;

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

    explicit TranscriptScreen(std::ostream& out);
    virtual ~TranscriptScreen();

    void print(const std::string& line) { out_ << line << '\n'; }
    // Pictures are named relative to this folder (the scenario's).
    void setScenarioFolder(const std::filesystem::path& folder) { scenarioFolder_ = folder; }
    const std::filesystem::path& scenarioFolder() const { return scenarioFolder_; }
    void setMediaCheck(MediaCheck check) { mediaCheck_ = std::move(check); }
    TranscriptPlayer& musicPlayer() { return music_; }
    TranscriptPlayer& soundPlayer() { return sound_; }
    std::string nameOf(const std::filesystem::path& file) const;

    bool stepTimerOn() const { return stepTimer_; }
    bool nextEnabled() const { return nextEnabled_; }
    bool choiceShown() const { return choiceShown_; }
    bool nameEntryShown() const { return nameShown_; }
    // What the name field holds.
    const std::string& nameField() const { return nameField_; }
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
    bool goBackEnabled() const { return goBackEnabled_; }
    // An OK/Cancel box is open: its answer is the one the player gives.
    bool confirming() const { return confirming_; }

    // The ports the core is given: a front end's that also shows the effects
    // (the web player's, which hands each to this screen's own), or its own.
    void setFront(Screen* front) { front_ = front; }
    Screen& own() { return ownPorts_; }

    GamePanels& panels() override { return front().panels(); }
    InventoryPanels& inventory() override { return front().inventory(); }
    GameStage& stage() override { return front().stage(); }
    ShowModes& modes() override { return front().modes(); }
    TitlePanel& title() override { return front().title(); }
    SlotsPanel& saveSlots() override { return front().saveSlots(); }
    Clock& clock() override { return front().clock(); }
    Desktop& desktop() override { return front().desktop(); }
    Media& media() override { return front().media(); }

  protected:
    // What a probe of a single line hooks: the step timer switched, a
    // message box shown, and whether the drawing layer is fingerprinted.
    virtual void stepTimerSet(bool on);
    virtual void messageShown(const std::string& text);
    virtual bool fingerprintsDrawings() const { return true; }

  private:
    class Ports;
    Screen& front() { return front_ ? *front_ : ownPorts_; }
    void printNarration();

    std::ostream& out_;
    std::filesystem::path scenarioFolder_;
    MediaCheck mediaCheck_;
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
    bool confirming_ = false;
    int messages_ = 0;
    std::string lastMessage_;
    ChoicePanel choice_;
    std::vector<std::string> narration_;
    std::vector<std::string> inventory_;
    std::unique_ptr<Ports> ports_;
    OneObjectScreen ownPorts_;
    Screen* front_ = nullptr;
};

// The lines that TranscriptScreen and vkr-walk print, for --help.
extern const char* const kTranscriptLines;

}  // namespace vkr
