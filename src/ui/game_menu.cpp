// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProxyStyle>
#include <QRegularExpression>

#include "interpreter/acts.h"
#include "interpreter/autosave.h"
#include "interpreter/back.h"
#include "interpreter/window_modes.h"
#include "persistence/config_file.h"
#include "window_host.h"
#include "window_texts.h"

namespace vkr::ui {
namespace {

using texts::qt;

QAction* menuEntry(QMenu* menu, const char* name, const QString& caption, bool checkable) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

// The arrow keys stop at disabled entries too, so that the keyboard and
// screen readers reach «Читать вслух» and the reason it gives while it
// cannot read. Drawn as the application's own style draws.
class DisabledEntriesReached : public QProxyStyle {
  public:
    DisabledEntriesReached() : QProxyStyle(QApplication::style()->name()) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The note's first clause, as the entry's caption says it: "Не найден
// синтезатор речи. Установите…" gives "не найден синтезатор речи".
QString firstClause(const QString& note) {
    QString clause = note.section(QRegularExpression(QStringLiteral("[.:]")), 0, 0).trimmed();
    if (!clause.isEmpty()) clause[0] = clause[0].toLower();
    return clause;
}

}  // namespace

GameMenu::GameMenu(WindowHost& host, QWidget& window, QWidget& clientArea)
    : QMenu(&window), host_(host), window_(window) {
    setObjectName("PopupMenu1");
    auto* style = new DisabledEntriesReached;
    style->setParent(this);
    setStyle(style);
    fullScreenEntry_ = menuEntry(this, "N6", qt(texts::kFullScreenEntry), true);
    connect(fullScreenEntry_, &QAction::triggered, this,
            host_.guarded(this, &GameMenu::onFullScreenChosen));
    slideShowEntry_ = menuEntry(this, "N3", qt(texts::kSlideShowEntry), true);
    connect(slideShowEntry_, &QAction::triggered, this,
            host_.guarded(this, &GameMenu::onSlideShowChosen));
    QMenu* intervals = addMenu(qt(texts::kSlideIntervalEntry));
    intervals->setObjectName("N4");
    createIntervalMenu(*intervals);
    connect(menuEntry(this, "N1", qt(texts::kOptionsEntry), false), &QAction::triggered, this,
            host_.guarded(this, &GameMenu::onOptionsChosen));
    connect(menuEntry(this, "N2", qt(texts::kRestartEntry), false), &QAction::triggered, this,
            host_.guarded(this, &GameMenu::onRestartChosen));
    // The program's own entries, after the ones above.
    addSeparator();
    createStoryEntries(clientArea);
    QMenu* zoom = addMenu(qt(texts::kZoomEntry));
    zoom->setObjectName("ZoomMenu");
    createZoomMenu(*zoom);
    readAloudEntry_ = menuEntry(this, "ReadAloud", qt(texts::kReadAloudEntry), true);
    connect(readAloudEntry_, &QAction::triggered, this,
            [this](bool on) { host_.guard([=, this] { host_.chooseReadingAloud(on); }); });
    autosaveEntry_ = menuEntry(this, "Autosave", qt(texts::kAutosave), true);
    autosaveEntry_->setToolTip(qt(texts::kAutosaveHint));
    autosaveEntry_->setChecked(autosaveOn(host_.game));  // only this entry changes it
    connect(autosaveEntry_, &QAction::triggered, this,
            [this](bool on) { host_.guard([=, this] { onAutosaveChosen(on); }); });
    recordEntry_ = menuEntry(this, "RecordPlay", qt(texts::kRecordEntry), true);
    connect(recordEntry_, &QAction::triggered, this,
            [this](bool on) { host_.guard([=, this] { host_.chooseRecording(on); }); });
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, this, [this] { host_.guard([this] { showReadAloud(); }); });
}

// N11 "1 сек", N21 "2 сек" … N151 "15 сек", then N5 "Другое" (no interval).
void GameMenu::createIntervalMenu(QMenu& menu) {
    auto* group = new QActionGroup(&menu);
    const auto intervalEntry = [&, this](const QString& name, const QString& caption, int seconds) {
        QAction* action = menuEntry(&menu, name.toLatin1().constData(), caption, true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, action, seconds] {
            host_.guard([=, this] { chooseInterval(action, seconds); });
        });
        return action;
    };
    for (int seconds : kSlideIntervals) {
        QAction* action = intervalEntry(QStringLiteral("N%1").arg(seconds) + QLatin1Char('1'),
                                        qt(texts::kSecondsEntry).arg(seconds), seconds);
        if (seconds == 3) markedInterval_ = action;
    }
    otherIntervalEntry_ = intervalEntry(QStringLiteral("N5"), qt(texts::kOtherIntervalEntry), 0);
    markedInterval_->setChecked(true);
}

// Going back and the story so far; their keys work wherever the window has the
// focus, in full screen too.
void GameMenu::createStoryEntries(QWidget& clientArea) {
    backEntry_ = menuEntry(this, "BackToQuestion", qt(texts::kBackToQuestionEntry), false);
    backEntry_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    backEntry_->setEnabled(false);
    connect(backEntry_, &QAction::triggered, this, host_.guarded(this, &GameMenu::onBackChosen));
    historyEntry_ = menuEntry(this, "History", qt(texts::kHistoryEntry), false);
    historyEntry_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(historyEntry_, &QAction::triggered, this,
            host_.guarded(this, &GameMenu::onHistoryChosen));
    for (QAction* entry : {backEntry_, historyEntry_}) {
        entry->setShortcutContext(Qt::WindowShortcut);
        window_.addAction(entry);
        clientArea.addAction(entry);
    }
}

// The zoom steps at which the windows fit the screen, then the largest zoom
// that fits it.
void GameMenu::createZoomMenu(QMenu& menu) {
    auto* group = new QActionGroup(&menu);
    const auto zoomEntry = [&, this](const QString& caption, double setting) {
        QAction* action = menu.addAction(caption);
        action->setCheckable(true);
        action->setData(setting);
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, setting] { host_.guard([=, this] { host_.chooseZoom(setting); }); });
    };
    for (double step : kZoomSteps)
        zoomEntry(qt(texts::kZoomStepEntry).arg(QLocale(QLocale::Russian).toString(step)), step);
    zoomEntry(qt(texts::kZoomFitEntry), kFitZoom);
    zoomEntries_ = group;
    showZoomSteps();
    connect(&menu, &QMenu::aboutToShow, this, [this] { showZoomSteps(); });
}

// A zoom chosen on a larger screen shows here as the step it gives.
void GameMenu::showZoomSteps() {
    for (QAction* entry : zoomEntries_->actions())
        entry->setVisible(host_.zoomFits(entry->data().toDouble()));
    const double setting = host_.game.player.scale.value_or(host_.zoom());
    showZoomChosen(host_.zoomFits(setting) ? setting : host_.zoom());
}

// The speech engine starts, in the background, when the menu is first
// opened; until it answers the entry says that it is starting, and without
// it why nothing can speak. It is ticked only when the story is read aloud.
void GameMenu::showReadAloud() {
    QString note;
    const bool can = host_.canReadAloud(&note);
    readAloudEntry_->setEnabled(can);
    readAloudEntry_->setText(can ? qt(texts::kReadAloudEntry)
                                 : qt(texts::kReadAloudEntryWithNote).arg(firstClause(note)));
    readAloudEntry_->setToolTip(note);
    readAloudEntry_->setChecked(can && host_.readingAloud());
    recordEntry_->setChecked(host_.recordingPlay());
}

void GameMenu::setSlideShowChecked(bool checked) {
    slideShowEntry_->setChecked(checked);
}

void GameMenu::markOtherSlideInterval() {
    markedInterval_ = otherIntervalEntry_;
    markedInterval_->setChecked(true);
}

void GameMenu::showZoomChosen(double setting) {
    for (QAction* entry : zoomEntries_->actions())
        entry->setChecked(entry->data().toDouble() == setting);
}

void GameMenu::setGoBackEnabled(bool enabled) {
    backEntry_->setEnabled(enabled);
}

void GameMenu::showFullScreenMode() {
    fullScreenEntry_->setChecked(host_.game.options.fullScreen);
}

// Each handler of the player's acts also records the act, for a recording
// of the play that vkr-walk replays.
void GameMenu::onFullScreenChosen() {
    host_.recordAct(QString::fromStdString(actLine(ActKind::FullScreen)));
    toggleFullScreen(host_.game, host_.screen());
    showFullScreenMode();
}

void GameMenu::onSlideShowChosen() {
    host_.recordAct(QString::fromStdString(actLine(ActKind::SlideShow)));
    toggleSlideShow(host_.game, host_.screen());
}

// "Другое" has no interval of its own: choosing it changes neither the mark
// nor the interval.
void GameMenu::chooseInterval(QAction* entry, int seconds) {
    if (seconds == 0) {
        markedInterval_->setChecked(true);
        return;
    }
    markedInterval_ = entry;
    host_.recordAct(QString::fromStdString(actLine(ActKind::Interval, std::to_string(seconds))));
    chooseSlideInterval(host_.game, host_.screen(), seconds);
}

void GameMenu::onOptionsChosen() {
    host_.openOptionsWindow();
}

void GameMenu::onRestartChosen() {
    if (!host_.dialogs.confirmYesNo(&window_, qt(texts::kRestartQuestion))) return;
    // The program's own executable, started directly: no shell stands between.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    host_.endProgram();
}

void GameMenu::onBackChosen() {
    host_.recordAct(QString::fromStdString(actLine(ActKind::Back)));
    goBackToQuestion(host_.game, host_.screen());
}

// Kept in config.ini's own section from then on.
void GameMenu::onAutosaveChosen(bool on) {
    host_.game.player.autosave = on;
    savePlayerSettings(host_.game.player);
}

void GameMenu::onHistoryChosen() {
    host_.recordAct(QString::fromStdString(actLine(ActKind::History)));
    host_.openHistoryWindow();
}

}  // namespace vkr::ui
