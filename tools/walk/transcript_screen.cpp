#include "transcript_screen.h"

#include <algorithm>
#include <cstdio>

#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {
namespace {

std::string hex(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    return buffer;
}

const char* shownOrHidden(bool shown) {
    return shown ? "shown" : "hidden";
}
const char* onOrOff(bool on) {
    return on ? "on" : "off";
}

// A short fingerprint of the drawing layer, so that a transcript shows
// every change of it.
uint32_t checksum(const std::vector<uint32_t>& pixels) {
    uint32_t hash = 2166136261u;
    for (uint32_t pixel : pixels)
        hash = (hash ^ pixel) * 16777619u;
    return hash;
}

}  // namespace

const char* const kTranscriptLines =
    "  narration: TEXT        the narration box's whole text, its lines joined by \\n\n"
    "  message: TEXT          a message box; the lines whose step timer is on run while it is "
    "open,\n"
    "                         then it is answered OK\n"
    "  error dialog: TEXT     an error dialog (caption \"Error\")\n"
    "  error: TEXT            the general error report\n"
    "  choice: QUESTION       the choice panel opens; then answer N: TEXT for each answer shown\n"
    "  name: SUGGESTED        the name panel opens with the suggested name\n"
    "  inventory: A | B       the inventory list opens with these entries\n"
    "  item card: NAME, COUNT, DESCRIPTION, picture FILE|placeholder\n"
    "  panel: item card closed  the item card closed, the list still open\n"
    "  answer ticked: N       an answer of the choice panel ticked by its key\n"
    "  zoom: N|fit            every window's zoom, from the keys or the act zoom\n"
    "  panel: KIND closed     the choice, name or inventory panel closes\n"
    "  background: FILE, foreground: FILE|cleared   pictures (FILE relative to the scenario "
    "folder)\n"
    "  background moved: DX, DY   the shake's offset; shake timer: on|off\n"
    "  drawing: blank | bitmap, N pixels not white, checksum C\n"
    "  music: ..., sound: ... file FILE, device automatic|MIDI sequencer, opened, playing[, "
    "repeating],\n"
    "                         stopped, rewound\n"
    "  next caption: TEXT, narration colour: C, narration text colour: C, narration font: FACE\n"
    "  colour: CONTROL background|text C   a style's colours\n"
    "  web: ADDRESS, mail: LINK   what is handed to the desktop\n"
    "  title: TEXT, colour C  the title window's texts (also version:, credits:)\n"
    "  caption: TEXT          the captions of the launcher, title and game windows\n"
    "  inventory button: shown|hidden, load button: shown|hidden\n"
    "  slide show timer: on|off, slide show interval: MS ms, slide show menu: checked|unchecked,\n"
    "  slide show interval entry: Другое, slide show mark: running|paused|none\n"
    "  full screen: on, 800x600 BPP bpp HZ Hz | off\n"
    "  confirm: TEXT          an OK/Cancel box, answered by the act ok or cancel\n"
    "  slots window: saving|loading|closed, slot names: A | B | C   the save/load window\n"
    "  title screen: shown    the auto-start hides the launcher and shows the title window\n"
    "  launcher: shown        the auto-start found nothing to start, or failed: the launcher "
    "stays\n"
    "  game window: shown     the title window's start button\n"
    "  autosave failed: TEXT  an autosave could not be written (no box)\n"
    "  history: TEXT, history: > TEXT   the act history: an entry, an answer or a name\n"
    "  slot N: NAME, holds a game|empty   the act slots\n"
    "  end                    the program ends\n"
    "  wait: next|choice|name|none|confirm|saves|loads   what the program waits for before the "
    "next act\n"
    "  limit: N steps         the step limit was reached\n"
    "The step timer and the Next button are not printed: the wait: lines sum them up.\n";

std::string TranscriptScreen::nameOf(const std::filesystem::path& file) const {
    const auto relative = file.lexically_relative(scenarioFolder_);
    return shownPath(relative.empty() || *relative.begin() == ".." ? file : relative);
}

void TranscriptScreen::checkPicture(const std::filesystem::path& file) const {
    if (pictureCheck_) pictureCheck_(file);
}

std::string TranscriptScreen::narrationText() const {
    std::string joined;
    for (std::size_t i = 0; i < narration_.size(); ++i) {
        if (i) joined += '\n';
        joined += narration_[i];
    }
    return joined;
}

void TranscriptScreen::printNarration() {
    std::string joined;
    for (std::size_t i = 0; i < narration_.size(); ++i) {
        if (i) joined += "\\n";
        joined += narration_[i];
    }
    print("narration: " + joined);
}

// A text of several lines (a narration put back as it stood) is shown as
// they are.
void TranscriptScreen::setNarration(const std::string& text) {
    narration_.clear();
    if (!text.empty()) {
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            narration_.push_back(text.substr(start, end - start));
        narration_.push_back(text.substr(start));
    }
    printNarration();
}

void TranscriptScreen::appendNarration(const std::string& line) {
    narration_.push_back(line);
    printNarration();
}

void TranscriptScreen::showChoice(const ChoicePanel& panel) {
    choice_ = panel;
    choiceShown_ = true;
    checkedAnswer_ = 0;
    print("choice: " + panel.question);
    for (std::size_t i = 0; i < panel.answers.size(); ++i) {
        if (panel.shown[i]) print("answer " + std::to_string(i + 1) + ": " + panel.answers[i]);
    }
}

void TranscriptScreen::hideChoice() {
    if (choiceShown_) print("panel: choice closed");
    choiceShown_ = false;
}

void TranscriptScreen::checkAnswer(int answer) {
    checkedAnswer_ = answer;
    print("answer ticked: " + std::to_string(answer));
}

void TranscriptScreen::showNameEntry(const std::string& suggested) {
    nameShown_ = true;
    nameField_ = suggested;
    print("name: " + suggested);
}

void TranscriptScreen::hideNameEntry() {
    if (nameShown_) print("panel: name closed");
    nameShown_ = false;
}

bool TranscriptScreen::isListedInInventory(const std::string& name) const {
    return inventoryShown_ &&
           std::find(inventory_.begin(), inventory_.end(), name) != inventory_.end();
}

void TranscriptScreen::showInventoryList(const std::vector<std::string>& names) {
    inventoryShown_ = true;
    inventory_ = names;
    std::string line = "inventory:";
    for (std::size_t i = 0; i < names.size(); ++i)
        line += (i ? " | " : " ") + names[i];
    print(line);
}

void TranscriptScreen::showItemCard(const ItemCard& card) {
    if (card.picture) checkPicture(*card.picture);
    print("item card: " + card.name + ", " + card.count + ", " + card.description + ", picture " +
          (card.picture ? nameOf(*card.picture) : "placeholder"));
    itemCardShown_ = true;
}

void TranscriptScreen::hideItemCard() {
    if (itemCardShown_) print("panel: item card closed");
    itemCardShown_ = false;
}

void TranscriptScreen::hideInventory() {
    if (inventoryShown_) print("panel: inventory closed");
    inventoryShown_ = false;
    itemCardShown_ = false;
}

void TranscriptScreen::setInventoryButtonVisible(bool visible) {
    inventoryButtonShown_ = visible;
    print(std::string("inventory button: ") + shownOrHidden(visible));
}

void TranscriptScreen::showBackground(const std::filesystem::path& file) {
    checkPicture(file);
    print("background: " + nameOf(file));
}

void TranscriptScreen::showForeground(const std::filesystem::path& file) {
    checkPicture(file);
    print("foreground: " + nameOf(file));
}

void TranscriptScreen::clearForeground() {
    print("foreground: cleared");
}

void TranscriptScreen::moveBackground(int dx, int dy) {
    print("background moved: " + std::to_string(dx) + ", " + std::to_string(dy));
}

void TranscriptScreen::setShakeTimer(bool on) {
    if (on != shakeTimer_) print(std::string("shake timer: ") + onOrOff(on));
    shakeTimer_ = on;
}

void TranscriptScreen::showDrawing(const DrawingLayer& layer) {
    if (layer.content() != DrawingLayer::Content::Bitmap) {
        print("drawing: blank");
        return;
    }
    std::size_t coloured = 0;
    for (uint32_t pixel : layer.pixels())
        coloured += pixel != DrawingLayer::kWhite;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", checksum(layer.pixels()));
    print("drawing: bitmap, " + std::to_string(coloured) + " pixels not white, checksum " + buffer);
}

void TranscriptScreen::setNextCaption(const std::string& caption) {
    print("next caption: " + caption);
}
void TranscriptScreen::setNarrationColor(uint32_t color) {
    print("narration colour: " + hex(color));
}
void TranscriptScreen::setNarrationTextColor(uint32_t color) {
    print("narration text colour: " + hex(color));
}
void TranscriptScreen::setNarrationFont(const std::string& face) {
    print("narration font: " + face);
}

void TranscriptScreen::setControlColor(std::string_view control, ColorRole role, uint32_t color) {
    print("colour: " + std::string(control) +
          (role == ColorRole::Background ? " background " : " text ") + hex(color));
}

void TranscriptScreen::openWebAddress(const std::string& address) {
    print("web: " + address);
}
void TranscriptScreen::openMailLink(const std::string& link) {
    print("mail: " + link);
}

void TranscriptScreen::setTitleTexts(const TitleTexts& t) {
    print("title: " + t.title + ", colour " + hex(t.titleColor));
    print("version: " + t.versionLine + ", colour " + hex(t.versionColor));
    print("credits: " + t.credits[0] + " | " + t.credits[1] + " | " + t.credits[2] + ", colour " +
          hex(t.creditColor));
}

void TranscriptScreen::setCaptions(const std::string& caption) {
    print("caption: " + caption);
}

void TranscriptScreen::setLoadButtonVisible(bool visible) {
    print(std::string("load button: ") + shownOrHidden(visible));
}

void TranscriptScreen::showTitleScreen() {
    titleScreenShown_ = true;
    print("title screen: shown");
}

void TranscriptScreen::leaveTitleScreen() {
    if (!gameWindowShown_) print("game window: shown");
    gameWindowShown_ = true;
}

void TranscriptScreen::showGameWindow() {
    if (!gameWindowShown_) print("game window: shown");
    gameWindowShown_ = true;
}

void TranscriptScreen::openSlotsWindow(SlotsWindowMode mode) {
    slotsWindowOpen_ = true;
    print(mode == SlotsWindowMode::Saving ? "slots window: saving" : "slots window: loading");
    if (modals_) modals_->runSlotsWindow(mode);
    slotsWindowOpen_ = false;
}

void TranscriptScreen::closeSlotsWindow() {
    if (slotsWindowOpen_) print("slots window: closed");
    slotsWindowOpen_ = false;
}

void TranscriptScreen::setSlotNameLabels(const std::array<std::string, 3>& names) {
    print("slot names: " + names[0] + " | " + names[1] + " | " + names[2]);
}

void TranscriptScreen::armSaveTimer() {
    saveArmed_ = true;
}
void TranscriptScreen::armLoadTimer() {
    loadArmed_ = true;
}

bool TranscriptScreen::askOkCancel(const std::string& text) {
    print("confirm: " + text);
    if (!modals_) return true;
    modals_->whileBoxIsOpen();
    return modals_->answerOkCancel();
}

void TranscriptScreen::setSlideShowTimer(bool on) {
    slideShowTimer_ = on;
    print(std::string("slide show timer: ") + onOrOff(on));
}

void TranscriptScreen::setSlideShowInterval(int milliseconds) {
    slideShowInterval_ = milliseconds;
    print("slide show interval: " + std::to_string(milliseconds) + " ms");
}

void TranscriptScreen::setSlideShowChecked(bool checked) {
    print(std::string("slide show menu: ") + (checked ? "checked" : "unchecked"));
}

void TranscriptScreen::markOtherSlideInterval() {
    print("slide show interval entry: Другое");
}

void TranscriptScreen::showSlideShowMark(SlideShowMark mark) {
    const char* names[] = {"none", "running", "paused"};
    if (mark != mark_) print(std::string("slide show mark: ") + names[static_cast<int>(mark)]);
    mark_ = mark;
}

void TranscriptScreen::enterFullScreen(int bitsPerPixel, int refreshRate) {
    fullScreen_ = true;
    print("full screen: on, 800x600 " + std::to_string(bitsPerPixel) + " bpp " +
          std::to_string(refreshRate) + " Hz");
}

void TranscriptScreen::leaveFullScreen() {
    fullScreen_ = false;
    print("full screen: off");
}

void TranscriptScreen::showMessage(const std::string& text) {
    ++messages_;
    lastMessage_ = text;
    print("message: " + text);
    if (modals_) modals_->whileBoxIsOpen();
}

void TranscriptScreen::showErrorDialog(const std::string& text) {
    lastMessage_ = text;
    print("error dialog: " + text);
    if (modals_) modals_->whileBoxIsOpen();
}

void TranscriptScreen::reportAutosaveFailure(const std::string& text) {
    print("autosave failed: " + text);
}

void TranscriptScreen::endProgram() {
    if (!ended_) print("end");
    ended_ = true;
}

}  // namespace vkr
