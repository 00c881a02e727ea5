// SPDX-License-Identifier: GPL-2.0-or-later
#include "launcher_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "accessibility.h"
#include "identity.h"
#include "interpreter/screen.h"
#include "look.h"
#include "persistence/places.h"
#include "scenario/messages.h"
#include "timers.h"
#include "window_host.h"
#include "window_texts.h"
#include "zoom.h"

namespace vkr::ui {
namespace {

using texts::qt;

// Lists the scenarios found on disk and starts the one the player chooses. The constructor builds
// the controls, then fills the list and the captions from the host's game. entries_ runs parallel
// to the list rows, so a row number leads back to its scenario. Showing the window reads the
// options and arms a timer; loading turns the chosen entry into a folder, unpacking an archive
// first, places it in the game, arms another timer and brings up the title screen. Closing the
// window and the exit button both end the program through the host.
const QColor kWindowColor(229, 229, 229);

// The length is passed along because a string_view need not end in a null character.
QString asText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The scenario list. Taking the focus marks no entry, so that nothing looks
// chosen before the player chooses; the first arrow key then goes to the
// first entry.
class FolderList : public QListWidget {
  public:
    using QListWidget::QListWidget;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        // The base class can make the first row current when focus arrives, so this has to run
        // after it. A list with a selected entry is left alone, which keeps the player's choice
        // when focus returns.
        if (selectedItems().isEmpty()) setCurrentRow(-1);
    }
};

QLineEdit* contactField(QWidget* parent, const char* name, int top, const char* text) {
    auto* edit = place<QLineEdit>(parent, name, {8, top, 137, 17});
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setText(QString::fromUtf8(text));
    // setText leaves the cursor at the end, so a text wider than the field would show its tail
    // instead of its start.
    edit->setCursorPosition(0);
    setBackground(edit, QColor(111, 111, 157));
    return edit;
}

}  // namespace

LauncherWindow::LauncherWindow(WindowHost& host) : host_(host) {
    setObjectName("TForm1");
    setMainWindowFrame(this, {321, 212});
    setBackground(this, kWindowColor);

    folderList_ = place<FolderList>(this, "ListBox1", {8, 8, 145, 153});
    nameForScreenReaders(folderList_, texts::spoken::kScenarios, texts::spoken::kScenariosHelp);
    folderList_->setFont(windowFont(13, true));
    folderList_->setUniformItemSizes(true);
    setEntryHeight(folderList_, 16);
    // Enter or a double click on an entry loads it, as the button does.
    connect(folderList_, &QListWidget::itemActivated, this,
            host_.guarded(this, &LauncherWindow::onLoadClicked));

    auto* hint = place<QPlainTextEdit>(this, "Memo1", {8, 168, 145, 41});
    nameForScreenReaders(hint, texts::spoken::kHint);
    hint->setPlainText(qt(texts::kLauncherHint));
    // Disabled, the hint takes neither focus nor input and is skipped by the Tab key.
    hint->setEnabled(false);
    hint->setFrameShape(QFrame::NoFrame);
    hint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hint->document()->setDocumentMargin(2);  // room for three whole lines
    setBackground(hint, kWindowColor);

    connect(placeButton(this, "Button1", {160, 128, 153, 33}, qt(texts::kLoadScenario)),
            &QPushButton::clicked, this, host_.guarded(this, &LauncherWindow::onLoadClicked));
    connect(placeButton(this, "Button5", {160, 168, 153, 33}, qt(texts::kExit)),
            &QPushButton::clicked, this, host_.guarded(this, &LauncherWindow::onExitClicked));

    auto* infoPanel = place<QFrame>(this, "Panel1", {160, 8, 153, 113});
    nameForScreenReaders(infoPanel, texts::spoken::kAboutPanel);
    infoPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    setBackground(infoPanel, QColor(91, 91, 134));
    auto* programName = place<QLabel>(infoPanel, "Label7", {8, 8, 139, 13});
    programName->setText(qt(texts::kProgramName));
    programName->setFont(windowFont(11, true));
    nameForScreenReaders(contactField(infoPanel, "Edit1", 32, kMakerWebAddress),
                         texts::spoken::kWebAddress);
    nameForScreenReaders(contactField(infoPanel, "Edit2", 56, kMakerEmail), texts::spoken::kEmail);
    place<QFrame>(infoPanel, "Bevel1", {8, 80, 137, 9})
        ->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    auto* about = placeButton(infoPanel, "Button3", {8, 88, 25, 17}, qt(texts::kAboutButton));
    nameForScreenReaders(about, texts::spoken::kAbout);
    connect(about, &QPushButton::clicked, this,
            host_.guarded(this, &LauncherWindow::onAboutClicked));
    auto* version = place<QLabel>(infoPanel, "Label3", {40, 88, 0, 0});
    version->setFont(windowFont(13, true));
    auto* options = placeButton(infoPanel, "Button2", {120, 88, 25, 17}, qt(texts::kOptionsButton));
    nameForScreenReaders(options, texts::spoken::kOptions);
    connect(options, &QPushButton::clicked, this,
            host_.guarded(this, &LauncherWindow::onOptionsClicked));

    // What the launcher does when it is created, before any other window exists.
    listScenarioFolders(scenariesFolders(host_.game.scenario.baseDir));
    setWindowTitle(asText(host_.game.scenario.title.str()) + QStringLiteral(" ") +
                   asText(vkr::text::kVersionMark));
    version->setText(asText(vkr::text::kVersionMark));
    // Built from the label's own text, so the text must be set first.
    version->setAccessibleName(qt(texts::spoken::kVersion) + QLatin1Char(' ') + version->text());
    sizeFollowsText(version);
    // The label was placed with no width or height and gets its size here from the text and font
    // already set.
    version->adjustSize();
    enterPressesFocusedButton(*this);
    centreOnScreen(this);
}

// Expects an empty list: rows are appended without clearing, while entries_ is replaced. Row n
// must stay entries_[n], since onLoadClicked looks the scenario up by row, so sorting or filtering
// the list alone would load the wrong one.
void LauncherWindow::listScenarioFolders(const std::vector<std::filesystem::path>& folders) {
    entries_ = vkr::listScenarioFolders(folders);
    for (const ScenarioEntry& entry : entries_) {
        auto* item = new QListWidgetItem(asText(entry.name), folderList_);
        // Rows share one height because the list was told its items are uniform and may measure
        // just one of them.
        item->setSizeHint(QSize(0, entryHeight(folderList_)));
    }
}

void LauncherWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. They must not read the options again or rearm the timer.
    if (event->spontaneous()) return;
    if (currentWhileHidden_ >= 0) {
        // NoUpdate moves the current entry without touching the selection; setCurrentRow would
        // select the row as well. If row 2 was current on hiding, it is current again here,
        // selected or not as before.
        folderList_->selectionModel()->setCurrentIndex(
            folderList_->model()->index(currentWhileHidden_, 0), QItemSelectionModel::NoUpdate);
        currentWhileHidden_ = -1;
    }
    host_.guard([this] { onShown(); });
}

// Hidden, the list has no current entry: screen readers take that one for the
// focused control, and the focus is in the window shown instead.
void LauncherWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // With no current row there is nothing to put back, and currentWhileHidden_ keeps its -1.
    if (event->spontaneous() || folderList_->currentRow() < 0) return;
    currentWhileHidden_ = folderList_->currentRow();
    // The selection survives this, so the chosen entry is still marked when the window returns.
    folderList_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

// The options are read before the auto-start check looks at the scenarios.
void LauncherWindow::onShown() {
    host_.readOptions();
    host_.timers().arm(host_.timers().avtostartload);
}

void LauncherWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    host_.endProgram();
}

void LauncherWindow::onLoadClicked() {
    QListWidgetItem* selected = folderList_->currentItem();
    // Being current is not enough: the arrow position and the selection are separate, and a row
    // can be current without being selected. Loading needs both.
    if (!selected || !selected->isSelected()) {
        host_.dialogs.message(this, qt(texts::kNoScenarioChosen));
        return;
    }
    // at() throws if the row has no entry, so a list out of step with entries_ cannot read past
    // the end.
    const ScenarioEntry& entry = entries_.at(folderList_->row(selected));
    // A copy, because for an archive the unpacked folder takes its place while the entry keeps the
    // archive's own location.
    std::filesystem::path folder = entry.location;
    if (entry.archive) {
        const auto unpacked = host_.unpackArchive(entry.location);
        // Without an unpacked folder the method ends before the game's scenario is touched, and
        // the launcher stays as it was.
        if (!unpacked) return;
        folder = *unpacked;
    }
    placeScenario(host_.game.scenario, folder);
    host_.timers().arm(host_.timers().zagrscnr);
    host_.screen().desktop().showTitleScreen();
}

void LauncherWindow::onOptionsClicked() {
    host_.openOptionsWindow();
}

void LauncherWindow::onAboutClicked() {
    host_.dialogs.message(this, qt(texts::kAbout1));
    host_.dialogs.message(this, qt(texts::kAbout2));
    host_.dialogs.message(this, qt(texts::kAbout3Start) + QString::fromUtf8(kMakerEmail) +
                                    qt(texts::kAbout3Middle) + QString::fromUtf8(kMakerWebAddress));
}

void LauncherWindow::onExitClicked() {
    host_.endProgram();
}

}  // namespace vkr::ui
