#include "qt_screen.h"

#include <QDesktopServices>
#include <QUrl>

#include "game_menu.h"
#include "game_window.h"
#include "interpreter/acts.h"
#include "launcher_window.h"
#include "look.h"
#include "pictures/picture_loader.h"
#include "program.h"
#include "scenario/paths.h"
#include "slots_window.h"
#include "title_window.h"

namespace vkr::ui {
namespace {

QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The drawing layer as a transparent picture control draws it: the bitmap's
// bottom-left pixel gives the see-through colour.
QImage drawingImage(const DrawingLayer& layer) {
    QImage image(DrawingLayer::kWidth, DrawingLayer::kHeight, QImage::Format_ARGB32_Premultiplied);
    const QRgb seeThrough = toQColor(layer.pixel(0, DrawingLayer::kHeight - 1)).rgb();
    for (int y = 0; y < DrawingLayer::kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < DrawingLayer::kWidth; ++x) {
            const QRgb color = toQColor(layer.pixel(x, y)).rgb();
            row[x] = color == seeThrough ? 0u : color;
        }
    }
    return image;
}

}  // namespace

void QtScreen::setStepTimer(bool on) {
    if (program_.ending()) return;
    program_.timers().setStepping(on);
}

bool QtScreen::isStepTimerOn() const {
    return program_.timers().stepping();
}

void QtScreen::setNextEnabled(bool enabled) {
    program_.gameWindow().setNextEnabled(enabled);
}

bool QtScreen::isNextEnabled() const {
    return program_.gameWindow().isNextEnabled();
}

void QtScreen::setNarration(const std::string& text) {
    program_.gameWindow().setNarration(utf8(text));
}

void QtScreen::appendNarration(const std::string& line) {
    program_.gameWindow().appendNarration(utf8(line));
}

void QtScreen::showChoice(const ChoicePanel& panel) {
    std::array<QString, 4> answers;
    for (std::size_t i = 0; i < answers.size(); ++i)
        answers[i] = utf8(panel.answers[i]);
    program_.gameWindow().showChoice(utf8(panel.question), answers, panel.shown);
}

void QtScreen::hideChoice() {
    program_.gameWindow().hideChoice();
}
bool QtScreen::isChoiceShown() const {
    return program_.gameWindow().isChoiceShown();
}

bool QtScreen::isAnswerShown(int answer) const {
    return program_.gameWindow().isAnswerShown(answer);
}

int QtScreen::checkedAnswer() const {
    return program_.gameWindow().checkedAnswer();
}
void QtScreen::checkAnswer(int answer) {
    program_.gameWindow().checkAnswer(answer);
}

void QtScreen::showNameEntry(const std::string& suggested) {
    program_.gameWindow().showNameEntry(utf8(suggested));
}

void QtScreen::hideNameEntry() {
    program_.gameWindow().hideNameEntry();
}
bool QtScreen::isNameEntryShown() const {
    return program_.gameWindow().isNameEntryShown();
}

std::string QtScreen::typedName() const {
    return program_.gameWindow().typedName().toStdString();
}

void QtScreen::showInventoryList(const std::vector<std::string>& names) {
    QStringList entries;
    for (const std::string& name : names)
        entries << utf8(name);
    program_.gameWindow().showInventoryList(entries);
}

bool QtScreen::isInventoryListShown() const {
    return program_.gameWindow().isInventoryListShown();
}

void QtScreen::showItemCard(const ItemCard& card) {
    const QImage picture = card.picture ? scenarioPicture(*card.picture).image
                                        : program_.pictures().placeholder().image;
    program_.gameWindow().showItemCard(
        {picture, utf8(card.count), utf8(card.name), utf8(card.description)});
}

bool QtScreen::isItemCardShown() const {
    return program_.gameWindow().isItemCardShown();
}
void QtScreen::hideItemCard() {
    program_.gameWindow().hideItemCard();
}

void QtScreen::hideInventory() {
    program_.gameWindow().hideInventory();
}

void QtScreen::setInventoryButtonVisible(bool visible) {
    program_.gameWindow().setInventoryButtonVisible(visible);
}

// By its path in the scenario folder, as the script names it.
Picture QtScreen::scenarioPicture(const std::filesystem::path& file) {
    const std::filesystem::path folder = scenarioFolderPath(program_.game.scenario);
    return program_.decoder().load(file, nameInScenario(file, folder));
}

void QtScreen::showBackground(const std::filesystem::path& file) {
    program_.gameWindow().showBackground(scenarioPicture(file).image);
}

void QtScreen::showForeground(const std::filesystem::path& file) {
    program_.gameWindow().showForeground(transparentImage(scenarioPicture(file)));
}

void QtScreen::clearForeground() {
    program_.gameWindow().showForeground(transparentImage(program_.pictures().blank()));
}

bool QtScreen::isInventoryButtonShown() const {
    return program_.gameWindow().isInventoryButtonShown();
}

void QtScreen::moveBackground(int dx, int dy) {
    program_.gameWindow().moveBackground(dx, dy);
}

void QtScreen::setShakeTimer(bool on) {
    program_.timers().setRunning(program_.timers().quake, on);
}

void QtScreen::showDrawing(const DrawingLayer& layer) {
    program_.gameWindow().showDrawing(layer.content() == DrawingLayer::Content::Bitmap
                                          ? drawingImage(layer)
                                          : transparentImage(program_.pictures().blank()));
}

MediaPlayer& QtScreen::music() {
    return program_.audio().music();
}
MediaPlayer& QtScreen::sound() {
    return program_.audio().sound();
}

void QtScreen::setNextCaption(const std::string& caption) {
    program_.gameWindow().setNextCaption(utf8(caption));
}

void QtScreen::setNarrationColor(uint32_t color) {
    program_.gameWindow().setNarrationColor(toQColor(color));
}

void QtScreen::setNarrationTextColor(uint32_t color) {
    program_.gameWindow().setNarrationTextColor(toQColor(color));
}

void QtScreen::setNarrationFont(const std::string& face) {
    program_.gameWindow().setNarrationFont(utf8(face));
}

void QtScreen::setControlColor(std::string_view control, ColorRole role, uint32_t color) {
    program_.gameWindow().setControlColor(control, role, toQColor(color));
}

// The core hands over only web and plain mail addresses; the scheme is
// checked once more here, where the desktop is reached.
void QtScreen::openWebAddress(const std::string& address) {
    const QUrl url(utf8(address), QUrl::TolerantMode);
    if (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https")) {
        QDesktopServices::openUrl(url);
    }
}

void QtScreen::openMailLink(const std::string& link) {
    const QUrl url(utf8(link), QUrl::TolerantMode);
    if (url.scheme() == QStringLiteral("mailto")) QDesktopServices::openUrl(url);
}

void QtScreen::setTitleTexts(const TitleTexts& texts) {
    program_.titleWindow().setTitleTexts(texts);
}

void QtScreen::setCaptions(const std::string& caption) {
    for (QWidget* window : {static_cast<QWidget*>(&program_.launcher()),
                            static_cast<QWidget*>(&program_.titleWindow()),
                            static_cast<QWidget*>(&program_.gameWindow())}) {
        window->setWindowTitle(utf8(caption));
    }
}

void QtScreen::setLoadButtonVisible(bool visible) {
    program_.titleWindow().setLoadButtonVisible(visible);
}

// A scenario is on its way: the sound can get ready meanwhile.
void QtScreen::showTitleScreen() {
    program_.launcher().hide();
    program_.titleWindow().show();
    program_.audio().prepareInBackground();
}

void QtScreen::leaveTitleScreen() {
    program_.titleWindow().hide();
    program_.gameWindow().showOnBlack();
}

void QtScreen::setSlideShowTimer(bool on) {
    program_.timers().setRunning(program_.timers().slideshower, on);
}

// A new interval starts a running timer's countdown afresh; the interval
// already in force changes nothing.
void QtScreen::setSlideShowInterval(int milliseconds) {
    QTimer& slideshower = program_.timers().slideshower;
    if (slideshower.interval() == milliseconds) return;
    const bool running = slideshower.isActive();
    slideshower.setInterval(milliseconds);
    if (running) slideshower.start();
}

void QtScreen::setSlideShowChecked(bool checked) {
    program_.gameWindow().popupMenu().setSlideShowChecked(checked);
}

void QtScreen::markOtherSlideInterval() {
    program_.gameWindow().popupMenu().markOtherSlideInterval();
}

void QtScreen::showSlideShowMark(SlideShowMark mark) {
    program_.gameWindow().showSlideShowMark(mark);
}

bool QtScreen::isGameWindowActive() const {
    return program_.gameWindow().isActiveWindow();
}
bool QtScreen::isFullScreen() const {
    return program_.gameWindow().isFullScreen();
}

// The display mode cannot be changed here; the stage shows what that mode showed.
void QtScreen::enterFullScreen(int, int) {
    program_.gameWindow().enterFullScreen();
}
void QtScreen::leaveFullScreen() {
    program_.gameWindow().leaveFullScreen();
}

void QtScreen::openSlotsWindow(SlotsWindowMode mode) {
    program_.slotsWindow().open(mode);
}
void QtScreen::closeSlotsWindow() {
    program_.slotsWindow().done(QDialog::Accepted);
}

void QtScreen::setSlotNameLabels(const std::array<std::string, 3>& names) {
    program_.slotsWindow().setSlotNameLabels({utf8(names[0]), utf8(names[1]), utf8(names[2])});
}

void QtScreen::armSaveTimer() {
    program_.timers().arm(program_.timers().savegame);
}
void QtScreen::armLoadTimer() {
    program_.timers().arm(program_.timers().loadgame);
}

void QtScreen::showGameWindow() {
    if (!program_.gameWindow().isVisible()) program_.gameWindow().show();
}

bool QtScreen::askOkCancel(const std::string& text) {
    const bool ok = program_.dialogs.confirmOkCancel(program_.boxParent(), utf8(text));
    program_.recordAct(QString::fromStdString(actLine(ok ? ActKind::Ok : ActKind::Cancel)), false);
    return ok;
}

void QtScreen::showMessage(const std::string& text) {
    program_.dialogs.message(program_.boxParent(), utf8(text));
}

void QtScreen::showErrorDialog(const std::string& text) {
    program_.dialogs.errorDialog(program_.boxParent(), utf8(text));
}

void QtScreen::endProgram() {
    program_.endProgram();
}

void QtScreen::setGoBackEnabled(bool enabled) {
    program_.gameWindow().popupMenu().setGoBackEnabled(enabled);
}

void QtScreen::reportAutosaveFailure(const std::string& text) {
    program_.gameWindow().showAutosaveFailure(utf8(text));
}

}  // namespace vkr::ui
