#pragma once
// The game window (`TForm3`): where a scenario is played. The program's
// Screen drives its controls; its own handlers read them and call the core.

#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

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

class FullScreenStage;
class GameMenu;
class PictureView;
class WindowHost;

// The item card as the window shows it.
struct ItemCardView {
    QImage picture;
    QString count;
    QString name;
    QString description;
};

class GameWindow : public QWidget {
  public:
    explicit GameWindow(WindowHost& host);
    ~GameWindow() override;

    // What the script and the loads change.
    void setNextEnabled(bool enabled);
    bool isNextEnabled() const;
    void setNarration(const QString& text);
    void appendNarration(const QString& line);
    void showChoice(const QString& question, const std::array<QString, 4>& answers,
                    const std::array<bool, 4>& shown);
    void hideChoice();
    bool isChoiceShown() const;
    bool isAnswerShown(int answer) const;
    int checkedAnswer() const;
    void checkAnswer(int answer);
    void showNameEntry(const QString& suggested);
    void hideNameEntry();
    bool isNameEntryShown() const;
    QString typedName() const;
    void showInventoryList(const QStringList& names);
    bool isInventoryListShown() const;
    void showItemCard(const ItemCardView& card);
    bool isItemCardShown() const;
    void hideItemCard();
    void hideInventory();
    void setInventoryButtonVisible(bool visible);
    bool isInventoryButtonShown() const;
    void showBackground(const QImage& image);
    void showForeground(const QImage& image);
    void showDrawing(const QImage& image);
    void moveBackground(int dx, int dy);
    void setNextCaption(const QString& caption);
    void setNarrationColor(const QColor& color);
    void setNarrationTextColor(const QColor& color);
    void setNarrationFont(const QString& face);
    // A colour of the style table, by the control's component name.
    void setControlColor(std::string_view control, ColorRole role, const QColor& color);
    void showSlideShowMark(SlideShowMark mark);
    // Shown for the title window's start: on black from then on.
    void showOnBlack();
    bool isFullScreen() const;
    void enterFullScreen();
    void leaveFullScreen();

    // The options' transparent buttons: Next and inventory buttons flat with
    // white captions, or raised with black ones.
    void setButtonsFlat(bool flat);
    // A failed autosave, shown on the debug panel.
    void showAutosaveFailure(const QString& text);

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
    void fillListing();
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
    QLabel* autosaveStatus_;
    // The controls the style table names, by their component names.
    std::map<std::string, QWidget*, std::less<>> styledControls_;
    std::unique_ptr<FullScreenStage> fullScreen_;
};

}  // namespace vkr::ui
