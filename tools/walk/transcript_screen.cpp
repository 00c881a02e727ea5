#include "transcript_screen.h"

#include <cstdio>

namespace vkr {
namespace {

std::string hex(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    return buffer;
}

const char* shownOrHidden(bool shown) { return shown ? "shown" : "hidden"; }

}  // namespace

const char* const kTranscriptLines =
    "  narration: TEXT        the narration box's whole text, its lines joined by \\n\n"
    "  message: TEXT          a message box (answered OK at once)\n"
    "  error dialog: TEXT     an error dialog (caption \"Error\")\n"
    "  error: TEXT            the general error report\n"
    "  choice: QUESTION       the choice panel opens; then answer N: TEXT for each answer shown\n"
    "  name: SUGGESTED        the name panel opens with the suggested name\n"
    "  panel: KIND closed     the choice, name or inventory panel closes\n"
    "  title: TEXT, colour C  the title window's texts (also version:, credits:)\n"
    "  caption: TEXT          the captions of the launcher, title and game windows\n"
    "  inventory button: shown|hidden, load button: shown|hidden\n"
    "  slide show: started, N s   a scenario's own slide-show settings\n"
    "  title screen: shown    the auto-start hides the launcher and shows the title window\n"
    "  game window: shown     the title window's start button\n"
    "  end                    the program ends\n"
    "  wait: next|choice|name|none   what the program waits for before the next act\n"
    "  limit: N steps         the step limit was reached\n"
    "The step timer and the Next button are not printed: the wait: lines sum them up.\n";

void TranscriptScreen::printNarration() {
    std::string joined;
    for (std::size_t i = 0; i < narration_.size(); ++i) {
        if (i) joined += "\\n";
        joined += narration_[i];
    }
    print("narration: " + joined);
}

void TranscriptScreen::setNarration(const std::string& text) {
    narration_.clear();
    if (!text.empty()) narration_.push_back(text);
    printNarration();
}

void TranscriptScreen::appendNarration(const std::string& line) {
    narration_.push_back(line);
    printNarration();
}

void TranscriptScreen::showChoice(const ChoicePanel& panel) {
    choice_ = panel;
    choiceShown_ = true;
    print("choice: " + panel.question);
    for (std::size_t i = 0; i < panel.answers.size(); ++i) {
        if (panel.shown[i]) print("answer " + std::to_string(i + 1) + ": " + panel.answers[i]);
    }
}

void TranscriptScreen::hideChoice() {
    if (choiceShown_) print("panel: choice closed");
    choiceShown_ = false;
}

void TranscriptScreen::showNameEntry(const std::string& suggested) {
    nameShown_ = true;
    print("name: " + suggested);
}

void TranscriptScreen::hideNameEntry() {
    if (nameShown_) print("panel: name closed");
    nameShown_ = false;
}

void TranscriptScreen::hideInventory() {
    if (inventoryShown_) print("panel: inventory closed");
    inventoryShown_ = false;
}

void TranscriptScreen::setTitleTexts(const TitleTexts& t) {
    print("title: " + t.title + ", colour " + hex(t.titleColor));
    print("version: " + t.versionLine + ", colour " + hex(t.versionColor));
    print("credits: " + t.credits[0] + " | " + t.credits[1] + " | " + t.credits[2] + ", colour " +
          hex(t.creditColor));
}

void TranscriptScreen::setCaptions(const std::string& caption) { print("caption: " + caption); }

void TranscriptScreen::setInventoryButtonVisible(bool visible) {
    print(std::string("inventory button: ") + shownOrHidden(visible));
}

void TranscriptScreen::setLoadButtonVisible(bool visible) {
    print(std::string("load button: ") + shownOrHidden(visible));
}

void TranscriptScreen::showTitleScreen() { print("title screen: shown"); }
void TranscriptScreen::leaveTitleScreen() { print("game window: shown"); }

void TranscriptScreen::startScenarioSlideShow(int intervalSeconds) {
    print("slide show: started, " + std::to_string(intervalSeconds) + " s");
}

void TranscriptScreen::showMessage(const std::string& text) { print("message: " + text); }
void TranscriptScreen::showErrorDialog(const std::string& text) { print("error dialog: " + text); }

void TranscriptScreen::endProgram() {
    if (!ended_) print("end");
    ended_ = true;
}

}  // namespace vkr
