// SPDX-License-Identifier: GPL-2.0-or-later
#include "web_screen.h"

#include <cstring>
#include <vector>

#include "effects.h"
#include "scenario/appearance.h"
#include "transcript_screen.h"

namespace vkr::web {
namespace {

// A file of the engine's file system as the page names it: its path below
// the root, where the page's own folder lies.
std::string pageFile(const std::filesystem::path& file) {
    // "/game/a.png" becomes "game/a.png"; an empty or relative path stays as it is.
    std::string path = file.generic_string();
    return path.empty() || path[0] != '/' ? path : path.substr(1);
}

// The drawing layer's pixels for the page's canvas, R, G, B, A a pixel.
const std::vector<unsigned char>& canvasPixels(const DrawingLayer& layer) {
    // Static because the page is given the address of these bytes, which must outlast the call.
    // The next drawing overwrites them and may move them, so an address is good only until then.
    static std::vector<unsigned char> bytes;
    const std::vector<uint32_t> shown = layer.shownPixels();
    bytes.resize(shown.size() * 4);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // A pixel is one number with alpha in its top byte, then red, green and blue. 0xFF102030
        // becomes the bytes 10, 20, 30, FF; shifting gives this order whatever the machine's own
        // byte order.
        bytes[4 * i] = static_cast<unsigned char>(shown[i] >> 16);
        bytes[4 * i + 1] = static_cast<unsigned char>(shown[i] >> 8);
        bytes[4 * i + 2] = static_cast<unsigned char>(shown[i]);
        bytes[4 * i + 3] = static_cast<unsigned char>(shown[i] >> 24);
    }
    return bytes;
}

const char* markName(SlideShowMark mark) {
    switch (mark) {
        case SlideShowMark::Running:
            return "running";
        case SlideShowMark::Paused:
            return "paused";
        case SlideShowMark::None:
            // None takes the return below, as would a value outside the cases.
            break;
    }
    return "none";
}

}  // namespace

// Every port at once: the transcript screen's own port, then the page.
class WebScreen::Ports final : public EveryPort {
  public:
    // Keeps references only, so the transcript screen has to outlive this object. Calls are passed
    // on to the transcript's own port, and questions about the state are answered from the
    // transcript, never by asking the page.
    explicit Ports(TranscriptScreen& transcript) : t(transcript), own(transcript.own()) {}

    // The game panels.
    void setNextEnabled(bool enabled) override {
        // The usual order here: the transcript's port first, then the page, so the engine's state
        // has already changed when the page hears of it. The methods that wait for an answer, or
        // test the old state, turn this round.
        own.panels().setNextEnabled(enabled);
        Effect("nextEnabled").flag("on", enabled).send();
    }
    bool isNextEnabled() const override { return t.nextEnabled(); }
    void setNarration(const std::string& text) override {
        own.panels().setNarration(text);
        Effect("narration").text("text", text).send();
    }
    void appendNarration(const std::string& line) override {
        own.panels().appendNarration(line);
        Effect("narrationLine").text("line", line).send();
    }
    void showChoice(const ChoicePanel& panel) override {
        own.panels().showChoice(panel);
        Effect("choice")
            .text("question", panel.question)
            .texts("answers", panel.answers)
            .flags("shown", panel.shown)
            .send();
    }
    void hideChoice() override {
        own.panels().hideChoice();
        Effect("choiceHidden").send();
    }
    bool isChoiceShown() const override { return t.choiceShown(); }
    bool isAnswerShown(int answer) const override { return t.answerShown(answer); }
    // The tick is read from the transcript's port, so a tick made on the page counts only once it
    // has reached the engine.
    int checkedAnswer() const override { return own.panels().checkedAnswer(); }
    void checkAnswer(int answer) override {
        own.panels().checkAnswer(answer);
        Effect("answerTicked").number("n", answer).send();
    }
    void showNameEntry(const std::string& suggested) override {
        own.panels().showNameEntry(suggested);
        Effect("nameEntry").text("suggested", suggested).send();
    }
    void hideNameEntry() override {
        own.panels().hideNameEntry();
        Effect("nameEntryHidden").send();
    }
    bool isNameEntryShown() const override { return t.nameEntryShown(); }
    // As with the tick, this is the name the engine holds, not what stands in the page's box at
    // the moment.
    std::string typedName() const override { return own.panels().typedName(); }
    void reportAutosaveFailure(const std::string& text) override {
        own.panels().reportAutosaveFailure(text);
        Effect("autosaveFailed").text("text", text).send();
    }

    // The inventory.
    void showInventoryList(const std::vector<std::string>& names) override {
        own.inventory().showInventoryList(names);
        Effect("inventory").texts("names", names).send();
    }
    bool isInventoryListShown() const override { return own.inventory().isInventoryListShown(); }
    void showItemCard(const ItemCard& card) override {
        own.inventory().showItemCard(card);
        // Built in steps, since the picture's field takes one of two forms; the object stays open
        // until send below.
        Effect effect("itemCard");
        if (card.picture) {
            effect.text("picture", pageFile(*card.picture));
        } else {
            // A bare null, which the page can tell from a file that happens to be called "null".
            effect.json("picture", "null");
        }
        effect.text("count", card.count)
            .text("name", card.name)
            .text("description", card.description)
            .send();
    }
    bool isItemCardShown() const override { return own.inventory().isItemCardShown(); }
    void hideItemCard() override {
        own.inventory().hideItemCard();
        Effect("itemCardHidden").send();
    }
    void hideInventory() override {
        own.inventory().hideInventory();
        Effect("inventoryHidden").send();
    }
    void setInventoryButtonVisible(bool visible) override {
        own.inventory().setInventoryButtonVisible(visible);
        Effect("inventoryButton").flag("shown", visible).send();
    }
    bool isInventoryButtonShown() const override {
        return own.inventory().isInventoryButtonShown();
    }

    // The pictures, the drawing layer and the look.
    void showBackground(const std::filesystem::path& file) override {
        own.stage().showBackground(file);
        Effect("background").text("file", pageFile(file)).send();
    }
    void showForeground(const std::filesystem::path& file) override {
        own.stage().showForeground(file);
        Effect("foreground").text("file", pageFile(file)).send();
    }
    void clearForeground() override {
        own.stage().clearForeground();
        Effect("foregroundCleared").send();
    }
    void moveBackground(int dx, int dy) override {
        // The page gets the same two numbers as the transcript, unscaled; any zoom of the picture
        // is left to the page.
        own.stage().moveBackground(dx, dy);
        Effect("backgroundMoved").number("dx", dx).number("dy", dy).send();
    }
    void showDrawing(const DrawingLayer& layer) override {
        own.stage().showDrawing(layer);
        // Without a bitmap there are no pixels to hand over, so the page gets only the blank flag
        // and must not look for an address or a size.
        if (layer.content() != DrawingLayer::Content::Bitmap) {
            Effect("drawing").flag("blank", true).send();
            return;
        }
        const std::vector<unsigned char>& pixels = canvasPixels(layer);
        Effect("drawing")
            .flag("blank", false)
            .number("pixels", static_cast<double>(reinterpret_cast<std::uintptr_t>(pixels.data())))
            .number("width", DrawingLayer::kWidth)
            .number("height", DrawingLayer::kHeight)
            .send();
    }
    void setNextCaption(const std::string& caption) override {
        own.stage().setNextCaption(caption);
        Effect("nextCaption").text("text", caption).send();
    }
    void setNarrationColor(uint32_t color) override {
        own.stage().setNarrationColor(color);
        Effect("narrationColor").color("css", color).send();
    }
    void setNarrationTextColor(uint32_t color) override {
        own.stage().setNarrationTextColor(color);
        Effect("narrationTextColor").color("css", color).send();
    }
    void setNarrationFont(const std::string& face) override {
        own.stage().setNarrationFont(face);
        // The face asked for goes along with the one standInFace picks for it, so the page has a
        // second choice when the browser lacks the first.
        Effect("narrationFont").text("face", face).text("fallback", standInFace(face)).send();
    }
    void setControlColor(std::string_view control, ColorRole role, uint32_t color) override {
        own.stage().setControlColor(control, role, color);
        Effect("controlColor")
            .text("control", control)
            .text("role", role == ColorRole::Background ? "background" : "text")
            .color("css", color)
            .send();
    }

    // The slide show and full screen.
    void setSlideShowChecked(bool checked) override {
        own.modes().setSlideShowChecked(checked);
        Effect("slideShowChecked").flag("on", checked).send();
    }
    void markOtherSlideInterval() override {
        own.modes().markOtherSlideInterval();
        Effect("otherIntervalMarked").send();
    }
    void showSlideShowMark(SlideShowMark mark) override {
        own.modes().showSlideShowMark(mark);
        // Sent as a word rather than as the enum's number, so the page does not depend on the
        // order of its values.
        Effect("slideShowMark").text("mark", markName(mark)).send();
    }
    bool isGameWindowActive() const override { return own.modes().isGameWindowActive(); }
    bool isFullScreen() const override { return own.modes().isFullScreen(); }
    void enterFullScreen(int bitsPerPixel, int refreshRate) override {
        // Colour depth and refresh rate go to the transcript alone; the page hears only that full
        // screen is on.
        own.modes().enterFullScreen(bitsPerPixel, refreshRate);
        Effect("fullScreen").flag("on", true).send();
    }
    void leaveFullScreen() override {
        own.modes().leaveFullScreen();
        Effect("fullScreen").flag("on", false).send();
    }
    void setGoBackEnabled(bool enabled) override {
        own.modes().setGoBackEnabled(enabled);
        Effect("goBackEnabled").flag("on", enabled).send();
    }

    // The title window.
    void setTitleTexts(const TitleTexts& texts) override {
        own.title().setTitleTexts(texts);
        // Texts and colours travel in one effect, so the page can redraw the title window once
        // with everything in place.
        Effect("titleTexts")
            .text("title", texts.title)
            .color("titleColor", texts.titleColor)
            .text("versionLine", texts.versionLine)
            .color("versionColor", texts.versionColor)
            .texts("credits", texts.credits)
            .color("creditColor", texts.creditColor)
            .send();
    }
    void setLoadButtonVisible(bool visible) override {
        own.title().setLoadButtonVisible(visible);
        Effect("loadButton").flag("shown", visible).send();
    }

    // The save/load window: the page shows it, the acts it sends run it.
    void openSlotsWindow(SlotsWindowMode mode) override {
        // The page is told before the transcript, the reverse of the usual order: the acts that
        // run the window come from the page, which has to have it on show first.
        Effect("slotsWindow")
            .text("mode", mode == SlotsWindowMode::Saving ? "saving" : "loading")
            .send();
        own.saveSlots().openSlotsWindow(mode);
    }
    void closeSlotsWindow() override {
        // Back to the usual order, as closing waits for no act from the page.
        own.saveSlots().closeSlotsWindow();
        Effect("slotsWindowClosed").send();
    }
    void setSlotNameLabels(const std::array<std::string, 3>& names) override {
        own.saveSlots().setSlotNameLabels(names);
        Effect("slotNames").texts("names", names).send();
    }

    // The timers run on the engine's clock.
    void setStepTimer(bool on) override { own.clock().setStepTimer(on); }
    bool isStepTimerOn() const override { return t.stepTimerOn(); }
    void setShakeTimer(bool on) override { own.clock().setShakeTimer(on); }
    void setSlideShowTimer(bool on) override { own.clock().setSlideShowTimer(on); }
    void setSlideShowInterval(int milliseconds) override {
        own.clock().setSlideShowInterval(milliseconds);
    }
    void armSaveTimer() override { own.clock().armSaveTimer(); }
    void armLoadTimer() override { own.clock().armLoadTimer(); }

    // The windows, the boxes and the desktop.
    void setCaptions(const std::string& caption) override {
        own.desktop().setCaptions(caption);
        Effect("captions").text("text", caption).send();
    }
    // No effect from here: when a person plays, PageFrontEnd::titleShown tells the page of the
    // title window, with what can be continued or loaded.
    void showTitleScreen() override { own.desktop().showTitleScreen(); }
    // Goes through showGameWindow, so leaving the title gets the same test and the same single
    // effect as showing the game window directly.
    void leaveTitleScreen() override { showGameWindow(); }
    void showGameWindow() override {
        // Tested before the transcript's call, while the old state can still be seen: the effect
        // goes out when the window was not yet shown, and a repeated call does not announce it
        // again.
        if (!t.gameWindowShown()) Effect("gameWindow").send();
        own.desktop().showGameWindow();
    }
    bool askOkCancel(const std::string& text) override {
        // The question has to be on the page first, because the call below comes back only with
        // the answer.
        Effect("confirm").text("text", text).send();
        return own.desktop().askOkCancel(text);
    }
    void showMessage(const std::string& text) override {
        // Told before the transcript's call, as in askOkCancel, so the text is on the page by the
        // time the engine deals with the box.
        Effect("message").text("text", text).send();
        own.desktop().showMessage(text);
    }
    void showErrorDialog(const std::string& text) override {
        Effect("errorDialog").text("text", text).send();
        own.desktop().showErrorDialog(text);
    }
    void openWebAddress(const std::string& address) override {
        own.desktop().openWebAddress(address);
        Effect("web").text("url", address).send();
    }
    void openMailLink(const std::string& link) override {
        own.desktop().openMailLink(link);
        Effect("mail").text("url", link).send();
    }
    void endProgram() override {
        // As with the game window, the old state is tested first, so ending a program that has
        // already ended sends no second "end".
        if (!t.ended()) Effect("end").send();
        own.desktop().endProgram();
    }

    // The media: the transcript's players, which tell the page.
    MediaPlayer& music() override { return own.media().music(); }
    MediaPlayer& sound() override { return own.media().sound(); }
    std::optional<std::string> problemWith(const std::filesystem::path& file, MediaUse use,
                                           DeviceType device) override {
        // The page is not asked whether it can play a file. The answer is the transcript's, which
        // vkr_play has given the media manifest when there is one.
        return own.media().problemWith(file, use, device);
    }

  private:
    TranscriptScreen& t;
    // The port that does the engine's part of each call; going through it keeps the transcript's
    // record in step with what the page is told.
    Screen& own;
};

WebScreen::WebScreen(TranscriptScreen& transcript)
    : ports_(std::make_unique<Ports>(transcript)), screen_(*ports_) {}
// Defined here, where Ports is complete: a unique_ptr needs the whole type to delete it.
WebScreen::~WebScreen() = default;

}  // namespace vkr::web
