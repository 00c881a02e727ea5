// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The game window (`TForm3`): where a scenario is played. The program's
// Screen drives its controls; its own handlers read them and call the core.

#include <QWidget>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/keys.h"
#include "interpreter/screen.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace vkr::ui {

class Announcer;
class FullScreenStage;
class GameMenu;
class PictureView;
class WindowHost;

// The window implements the core's ports of what it shows: its panels, the
// inventory, the pictures and look, and its modes.
class GameWindow : public QWidget,
                   public GamePanels,
                   public InventoryPanels,
                   public GameStage,
                   public ShowModes {
  public:
    explicit GameWindow(WindowHost& host);
    ~GameWindow() override;

    void setNextEnabled(bool enabled) override;
    bool isNextEnabled() const override;
    void setNarration(const std::string& text) override;
    void appendNarration(const std::string& line) override;
    void showChoice(const ChoicePanel& panel) override;
    void hideChoice() override;
    bool isChoiceShown() const override;
    bool isAnswerShown(int answer) const override;
    int checkedAnswer() const override;
    void checkAnswer(int answer) override;
    void showNameEntry(const std::string& suggested) override;
    void hideNameEntry() override;
    bool isNameEntryShown() const override;
    std::string typedName() const override;
    // Shown on the debug panel.
    void reportAutosaveFailure(const std::string& text) override;

    void showInventoryList(const std::vector<std::string>& names) override;
    bool isInventoryListShown() const override;
    void showItemCard(const ItemCard& card) override;
    bool isItemCardShown() const override;
    void hideItemCard() override;
    void hideInventory() override;
    void setInventoryButtonVisible(bool visible) override;
    bool isInventoryButtonShown() const override;

    void showBackground(const std::filesystem::path& file) override;
    void showForeground(const std::filesystem::path& file) override;
    void clearForeground() override;
    void moveBackground(int dx, int dy) override;
    void showDrawing(const DrawingLayer& layer) override;
    void setNextCaption(const std::string& caption) override;
    void setNarrationColor(uint32_t color) override;
    void setNarrationTextColor(uint32_t color) override;
    void setNarrationFont(const std::string& face) override;
    // A colour of the style table, by the control's component name.
    void setControlColor(std::string_view control, ColorRole role, uint32_t color) override;

    void setSlideShowChecked(bool checked) override;
    void markOtherSlideInterval() override;
    void showSlideShowMark(SlideShowMark mark) override;
    bool isGameWindowActive() const override { return isActiveWindow(); }
    bool isFullScreen() const override;
    // The display mode cannot be changed here; the stage shows what that
    // mode showed.
    void enterFullScreen(int bitsPerPixel, int refreshRate) override;
    void leaveFullScreen() override;
    void setGoBackEnabled(bool enabled) override;

    // Shown for the title window's start: on black from then on.
    void showOnBlack();

    // The options' transparent buttons: Next and inventory buttons flat with
    // white captions, or raised with black ones.
    void setButtonsFlat(bool flat);

    // The controls' handlers.
    void onNextClicked();
    void onInventoryClicked();
    void onItemChosen();
    void onChoiceOkClicked();
    void onNameOkClicked();
    void onListingClicked();
    void onRefreshListingClicked();
    void onCloseListingClicked();
    void toggleDebugPanel();
    // A tick of `shower`.
    void refreshDebugPanel();

    GameMenu& popupMenu() { return *popupMenu_; }
    // The focus to the question, the name field or the narration.
    void focusStory();
    const Announcer& announcer() const { return *announcer_; }
    // The 400 x 390 client area that holds every control (800 x 600 in full
    // screen, where it is shown scaled).
    QWidget& clientArea() { return *clientArea_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void createPictureArea();
    void createNarrationBox();
    void createChoicePanel();
    void createNamePanel();
    void createInventoryPanels();
    void createDebugPanels();
    QString actOfKey(Key key) const;
    void openPopupMenuOn(QWidget* control);
    void setReadingOrder();
    void nameForScreenReaders();
    void tellStory(QWidget* source, const QString& text);
    QWidget* storyControl(const QWidget* leaving) const;
    void fillListing();
    void hidePanel(QWidget* panel);
    template <class Handler>
    void onClick(QPushButton* button, Handler handler);

    WindowHost& host_;
    QWidget* clientArea_;
    PictureView* backgroundPicture_;                // Image1
    PictureView* drawingLayer_;                     // Image4
    PictureView* foregroundPicture_;                // Image2
    QToolButton* inventoryButton_;                  // SpeedButton2
    QToolButton* nextButton_;                       // SpeedButton1
    PictureView* slideShowRunningMark_;             // Image5
    PictureView* slideShowPausedMark_;              // Image6
    QPlainTextEdit* narrationBox_;                  // Memo1
    QFrame* choicePanel_;                           // Panel1
    QTextEdit* questionBox_;                        // RichEdit1
    std::array<QRadioButton*, 4> answerButtons_{};  // RadioButton1 to 4
    QPushButton* choiceOkButton_;                   // Button1 of the choice panel
    QFrame* namePanel_;                             // Panel2
    QLineEdit* nameField_;                          // Edit1
    QPushButton* nameOkButton_;                     // Button2 of the name panel
    QFrame* inventoryPanel_;                        // Panel4
    QListWidget* inventoryList_;                    // ListBox1
    QFrame* itemCard_;                              // Panel5
    PictureView* itemPicture_;                      // Image3
    QLabel* itemCount_;                             // Label5
    QLabel* itemName_;                              // Label6
    QPlainTextEdit* itemDescription_;               // Memo2
    QFrame* debugPanel_;                            // Panel3
    QLabel* debugHeading_;                          // Label3
    std::array<QLabel*, 3> debugLines_{};           // Label1, Label2, Label7
    QFrame* listingPanel_;                          // Panel6
    QPlainTextEdit* listing_;                       // Memo3
    QPushButton* closeListingButton_;               // Button3 of the listing panel
    QPushButton* refreshListingButton_;             // Button5 of the listing panel
    GameMenu* popupMenu_;                           // PopupMenu1
    Announcer* announcer_;
    QLabel* autosaveStatus_;
    // The controls the style table names, by their component names.
    std::map<std::string, QWidget*, std::less<>> styledControls_;
    std::unique_ptr<FullScreenStage> fullScreen_;
};

}  // namespace vkr::ui
