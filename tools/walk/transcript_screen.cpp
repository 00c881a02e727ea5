// SPDX-License-Identifier: GPL-2.0-or-later
#include "transcript_screen.h"

#include <algorithm>
#include <cstdio>

#include "scenario/paths.h"
#include "scenario/text.h"

namespace vkr {
namespace {

// Turns the calls made on a game screen into lines of text and keeps the state needed to answer
// questions about it. A call reaches the nested Ports object, which changes fields of its
// TranscriptScreen and prints through print(); getters then read the same fields back. Some
// effects print on every call, others only when the state changes, which decides how often a line
// shows up in a transcript. Boxes and the slots window hand control to Modals, when one is set, in
// the middle of the call, so the state must be right before that point.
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
    // Each step takes a whole pixel and wraps modulo 2^32. The multiplication after each xor makes
    // the result depend on the order of the pixels as well as on their values.
    uint32_t hash = 2166136261u;
    for (uint32_t pixel : pixels)
        hash = (hash ^ pixel) * 16777619u;
    return hash;
}

}  // namespace

// This text is separate from the print calls below, so a change to the wording of a line there
// needs the same change here.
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
    // The comparison is by path text alone, without touching the disk. With the folder /g/s,
    // /g/s/pics/a.png becomes pics/a.png, while /g/b.png would become ../b.png and is therefore
    // shown in full. An empty result means that no relative path could be formed.
    const auto relative = file.lexically_relative(scenarioFolder_);
    return shownPath(relative.empty() || *relative.begin() == ".." ? file : relative);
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
        // A backslash and the letter n, not a line end, so that joining the entries does not split
        // the transcript line; narrationText() joins them with real line ends.
        if (i) joined += "\\n";
        joined += narration_[i];
    }
    print("narration: " + joined);
}

bool TranscriptScreen::isListedInInventory(const std::string& name) const {
    // The names stay in inventory_ after the list is closed, so the flag has to be tested too.
    return inventoryShown_ &&
           std::find(inventory_.begin(), inventory_.end(), name) != inventory_.end();
}

void TranscriptScreen::stepTimerSet(bool on) {
    // Ports answers isStepTimerOn() from this field, so an override that does not come through
    // here leaves that answer unchanged.
    stepTimer_ = on;
}

void TranscriptScreen::messageShown(const std::string& text) {
    ++messages_;
    lastMessage_ = text;
    print("message: " + text);
    // The count, the text and the printed line come first, so whatever the timers print while the
    // box is open follows its message.
    if (modals_) modals_->whileBoxIsOpen();
}

// Every port at once, printing each effect and keeping the screen's record.
class TranscriptScreen::Ports final : public EveryPort {
  public:
    explicit Ports(TranscriptScreen& screen) : s(screen) {}

    // The game panels.
    void setNextEnabled(bool enabled) override { s.nextEnabled_ = enabled; }
    bool isNextEnabled() const override { return s.nextEnabled_; }

    // A text of several lines (a narration put back as it stood) is shown as
    // they are.
    void setNarration(const std::string& text) override {
        s.narration_.clear();
        // An empty text leaves no entries at all, rather than a single empty one.
        if (!text.empty()) {
            std::size_t start = 0;
            for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
                 start = end + 1)
                s.narration_.push_back(text.substr(start, end - start));
            // The rest after the last line end is an entry even when empty: "a\nb" gives "a" and
            // "b", and "a\n" gives "a" and "", so joining the entries restores the text.
            s.narration_.push_back(text.substr(start));
        }
        s.printNarration();
    }

    void appendNarration(const std::string& line) override {
        // Added as one entry without being split, unlike in setNarration(); the whole box is
        // printed again, not just the new line.
        s.narration_.push_back(line);
        s.printNarration();
    }

    void showChoice(const ChoicePanel& panel) override {
        s.choice_ = panel;
        s.choiceShown_ = true;
        // Answers count from 1, so 0 means that none is ticked yet.
        s.checkedAnswer_ = 0;
        s.print("choice: " + panel.question);
        for (std::size_t i = 0; i < panel.answers.size(); ++i) {
            // Hidden answers are skipped but keep their numbers: with the second of three hidden,
            // the lines are "answer 1" and "answer 3". The flags are read by the answer's index,
            // so there must be one for each answer.
            if (panel.shown[i])
                s.print("answer " + std::to_string(i + 1) + ": " + panel.answers[i]);
        }
    }

    void hideChoice() override {
        // Closing a panel that is not open prints nothing, so callers may hide it at any time.
        if (s.choiceShown_) s.print("panel: choice closed");
        s.choiceShown_ = false;
    }
    bool isChoiceShown() const override { return s.choiceShown_; }
    // While the panel is open the number must be at least 1: answerShown() subtracts 1 and
    // converts to an unsigned index, so 0 would wrap to a huge one.
    bool isAnswerShown(int answer) const override { return s.answerShown(answer); }
    int checkedAnswer() const override { return s.checkedAnswer_; }

    void checkAnswer(int answer) override {
        s.checkedAnswer_ = answer;
        s.print("answer ticked: " + std::to_string(answer));
    }

    void showNameEntry(const std::string& suggested) override {
        s.nameShown_ = true;
        s.nameField_ = suggested;
        s.print("name: " + suggested);
    }

    void hideNameEntry() override {
        if (s.nameShown_) s.print("panel: name closed");
        s.nameShown_ = false;
    }
    bool isNameEntryShown() const override { return s.nameShown_; }
    // Only showNameEntry() writes this field, so the suggested name is returned, even after the
    // panel has closed.
    std::string typedName() const override { return s.nameField_; }

    void reportAutosaveFailure(const std::string& text) override {
        s.print("autosave failed: " + text);
    }

    // The inventory.
    void showInventoryList(const std::vector<std::string>& names) override {
        s.inventoryShown_ = true;
        s.inventory_ = names;
        // No space here, because the first name brings its own: two names give "inventory: A | B",
        // and an empty list gives "inventory:" with nothing after it.
        std::string line = "inventory:";
        for (std::size_t i = 0; i < names.size(); ++i)
            line += (i ? " | " : " ") + names[i];
        s.print(line);
    }
    bool isInventoryListShown() const override { return s.inventoryShown_; }

    void showItemCard(const ItemCard& card) override {
        s.print("item card: " + card.name + ", " + card.count + ", " + card.description +
                ", picture " + (card.picture ? s.nameOf(*card.picture) : "placeholder"));
        s.itemCardShown_ = true;
    }
    bool isItemCardShown() const override { return s.itemCardShown_; }

    void hideItemCard() override {
        if (s.itemCardShown_) s.print("panel: item card closed");
        s.itemCardShown_ = false;
    }

    void hideInventory() override {
        if (s.inventoryShown_) s.print("panel: inventory closed");
        s.inventoryShown_ = false;
        // The card goes with the list and gets no line of its own; a later hideItemCard() then
        // stays silent.
        s.itemCardShown_ = false;
    }

    void setInventoryButtonVisible(bool visible) override {
        s.inventoryButtonShown_ = visible;
        s.print(std::string("inventory button: ") + shownOrHidden(visible));
    }
    bool isInventoryButtonShown() const override { return s.inventoryButtonShown_; }

    // The pictures, the drawing layer and the look.
    void showBackground(const std::filesystem::path& file) override {
        s.print("background: " + s.nameOf(file));
    }
    void showForeground(const std::filesystem::path& file) override {
        s.print("foreground: " + s.nameOf(file));
    }
    void clearForeground() override { s.print("foreground: cleared"); }

    void moveBackground(int dx, int dy) override {
        s.print("background moved: " + std::to_string(dx) + ", " + std::to_string(dy));
    }

    void showDrawing(const DrawingLayer& layer) override {
        // Leaves before the pixels are read, so a subclass that turns fingerprints off is also
        // spared two passes over the bitmap.
        if (!s.fingerprintsDrawings()) return;
        if (layer.content() != DrawingLayer::Content::Bitmap) {
            s.print("drawing: blank");
            return;
        }
        std::size_t coloured = 0;
        // The comparison counts as 1 for a pixel that is not white and 0 otherwise.
        for (uint32_t pixel : layer.pixels())
            coloured += pixel != DrawingLayer::kWhite;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%08X", checksum(layer.pixels()));
        s.print("drawing: bitmap, " + std::to_string(coloured) + " pixels not white, checksum " +
                buffer);
    }

    void setNextCaption(const std::string& caption) override {
        s.print("next caption: " + caption);
    }
    void setNarrationColor(uint32_t color) override { s.print("narration colour: " + hex(color)); }
    void setNarrationTextColor(uint32_t color) override {
        s.print("narration text colour: " + hex(color));
    }
    void setNarrationFont(const std::string& face) override { s.print("narration font: " + face); }
    void setControlColor(std::string_view control, ColorRole role, uint32_t color) override {
        s.print("colour: " + std::string(control) +
                (role == ColorRole::Background ? " background " : " text ") + hex(color));
    }

    // The slide show and full screen.
    void setSlideShowChecked(bool checked) override {
        s.print(std::string("slide show menu: ") + (checked ? "checked" : "unchecked"));
    }
    void markOtherSlideInterval() override { s.print("slide show interval entry: Другое"); }

    void showSlideShowMark(SlideShowMark mark) override {
        // Indexed by the enum's value, so the order must match the declaration of SlideShowMark,
        // and a mark added there needs a name here.
        const char* names[] = {"none", "running", "paused"};
        // Compared before mark_ is updated, so only a change is printed; as the field starts at
        // None, a first call with None prints nothing.
        if (mark != s.mark_)
            s.print(std::string("slide show mark: ") + names[static_cast<int>(mark)]);
        s.mark_ = mark;
    }
    // A transcript has no window that could lose the focus, so the answer is fixed.
    bool isGameWindowActive() const override { return true; }
    bool isFullScreen() const override { return s.fullScreen_; }

    void enterFullScreen(int bitsPerPixel, int refreshRate) override {
        s.fullScreen_ = true;
        // The size is fixed text; only the depth and the rate come from the call, so 16 and 60
        // give "800x600 16 bpp 60 Hz".
        s.print("full screen: on, 800x600 " + std::to_string(bitsPerPixel) + " bpp " +
                std::to_string(refreshRate) + " Hz");
    }

    void leaveFullScreen() override {
        s.fullScreen_ = false;
        s.print("full screen: off");
    }
    // Kept for goBackEnabled() without printing a line.
    void setGoBackEnabled(bool enabled) override { s.goBackEnabled_ = enabled; }

    // The title window.
    void setTitleTexts(const TitleTexts& t) override {
        s.print("title: " + t.title + ", colour " + hex(t.titleColor));
        s.print("version: " + t.versionLine + ", colour " + hex(t.versionColor));
        s.print("credits: " + t.credits[0] + " | " + t.credits[1] + " | " + t.credits[2] +
                ", colour " + hex(t.creditColor));
    }
    void setLoadButtonVisible(bool visible) override {
        s.print(std::string("load button: ") + shownOrHidden(visible));
    }

    // The save/load window.
    void openSlotsWindow(SlotsWindowMode mode) override {
        // Set before the window is run, so that a closeSlotsWindow() made from inside
        // runSlotsWindow() finds it open and prints the closing line.
        s.slotsWindowOpen_ = true;
        s.print(mode == SlotsWindowMode::Saving ? "slots window: saving" : "slots window: loading");
        if (s.modals_) s.modals_->runSlotsWindow(mode);
        // Once the run returns the window counts as closed, whether or not closeSlotsWindow() was
        // called; this reset prints nothing. Without Modals the window opens and closes within
        // this call.
        s.slotsWindowOpen_ = false;
    }

    void closeSlotsWindow() override {
        if (s.slotsWindowOpen_) s.print("slots window: closed");
        s.slotsWindowOpen_ = false;
    }

    void setSlotNameLabels(const std::array<std::string, 3>& names) override {
        s.print("slot names: " + names[0] + " | " + names[1] + " | " + names[2]);
    }

    // The timers.
    void setStepTimer(bool on) override { s.stepTimerSet(on); }
    bool isStepTimerOn() const override { return s.stepTimer_; }

    void setShakeTimer(bool on) override {
        // Printed only on a change, so the old value must be compared before it is overwritten;
        // the slide show timer below prints on every call.
        if (on != s.shakeTimer_) s.print(std::string("shake timer: ") + onOrOff(on));
        s.shakeTimer_ = on;
    }

    void setSlideShowTimer(bool on) override {
        s.slideShowTimer_ = on;
        s.print(std::string("slide show timer: ") + onOrOff(on));
    }

    void setSlideShowInterval(int milliseconds) override {
        s.slideShowInterval_ = milliseconds;
        s.print("slide show interval: " + std::to_string(milliseconds) + " ms");
    }
    // Arming only raises a flag, which takeSaveTimer() reads and clears in one step; arming twice
    // before it is taken still counts once.
    void armSaveTimer() override { s.saveArmed_ = true; }
    void armLoadTimer() override { s.loadArmed_ = true; }

    // The windows, the boxes and the desktop.
    void setCaptions(const std::string& caption) override { s.print("caption: " + caption); }

    void showTitleScreen() override {
        s.titleScreenShown_ = true;
        s.print("title screen: shown");
    }
    // Leaves titleScreenShown_ set, so that flag tells that the title screen has been shown, not
    // that it is still in front.
    void leaveTitleScreen() override { showGameWindow(); }

    void showGameWindow() override {
        if (!s.gameWindowShown_) s.print("game window: shown");
        s.gameWindowShown_ = true;
    }

    bool askOkCancel(const std::string& text) override {
        s.print("confirm: " + text);
        // With nobody to answer, the box counts as agreed to.
        if (!s.modals_) return true;
        // Covers both the timers and the answer, so confirming() is true for whatever runs inside
        // either call. The timers get their turn before the answer is asked for.
        s.confirming_ = true;
        s.modals_->whileBoxIsOpen();
        const bool agreed = s.modals_->answerOkCancel();
        s.confirming_ = false;
        return agreed;
    }

    void showMessage(const std::string& text) override { s.messageShown(text); }

    void showErrorDialog(const std::string& text) override {
        // Recorded as the last message but not counted in messages_, which messageShown() alone
        // raises.
        s.lastMessage_ = text;
        s.print("error dialog: " + text);
        if (s.modals_) s.modals_->whileBoxIsOpen();
    }

    void openWebAddress(const std::string& address) override { s.print("web: " + address); }
    void openMailLink(const std::string& link) override { s.print("mail: " + link); }

    void endProgram() override {
        // Repeated calls print a single "end" line.
        if (!s.ended_) s.print("end");
        s.ended_ = true;
    }

    // The media.
    MediaPlayer& music() override { return s.music_; }
    MediaPlayer& sound() override { return s.sound_; }
    std::optional<std::string> problemWith(const std::filesystem::path& file, MediaUse use,
                                           DeviceType device) override {
        // Calling an empty std::function would throw, so an unset check is answered here as no
        // problem.
        if (!s.mediaCheck_) return std::nullopt;
        return s.mediaCheck_(file, use, device);
    }

  private:
    TranscriptScreen& s;
};

// Members are built in the order of their declaration, so ports_ must stay declared before
// ownPorts_, which is given the object it points to. Ports merely stores the reference to this
// still unfinished screen.
TranscriptScreen::TranscriptScreen(std::ostream& out)
    : out_(out), ports_(std::make_unique<Ports>(*this)), ownPorts_(*ports_) {}

// Defined here because the unique_ptr needs the complete Ports type to delete it, and the header
// only declares that class.
TranscriptScreen::~TranscriptScreen() = default;

}  // namespace vkr
