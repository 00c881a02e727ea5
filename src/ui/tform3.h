/*
 * Declares a top-level widget through which interpreter code can drive play without knowing Qt.
 * Control runs two ways: the Screen overrides push text, pictures and panel states into the
 * controls, while the Click handlers and the event overrides take in what the user does. The
 * timers are public members, so code outside the class can reach them too. Widgets are held as
 * plain pointers and options arrive from the other windows, which reach this one through Program.
 */
#pragma once
// The game window: where a scenario is played. It implements the core's
// Screen with its widgets and owns the timers that drive play.

#include <QTimer>
#include <QWidget>
#include <array>

#include "interpreter/screen.h"

class QAction;
class QActionGroup;
class QFrame;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace vkr::ui {

class PictureView;
class Program;

// Without Q_OBJECT the class cannot declare signals or slots of its own, so its handlers are plain
// methods and have to be connected by function pointer or lambda, not by name.
class TForm3 : public QWidget, public Screen {
  public:
    explicit TForm3(Program& program);
    ~TForm3() override;

    // Held by value, so the timers are destroyed before the QWidget base deletes the child
    // controls. A QTimer must be started and stopped on the thread it lives in.
    QTimer obrab;
    QTimer quake;
    QTimer slideshower;
    QTimer shower;

    // Screen
    void setStepTimer(bool on) override;
    void setNextEnabled(bool enabled) override;
    void setNarration(const std::string& text) override;
    void appendNarration(const std::string& line) override;
    void showChoice(const ChoicePanel& panel) override;
    void hideChoice() override;
    bool isChoiceShown() const override;
    void showNameEntry(const std::string& suggested) override;
    void hideNameEntry() override;
    bool isNameEntryShown() const override;
    void showInventoryList(const std::vector<std::string>& names) override;
    bool isInventoryListShown() const override;
    void showItemCard(const ItemCard& card) override;
    void hideInventory() override;
    void setInventoryButtonVisible(bool visible) override;
    void showBackground(const std::filesystem::path& file) override;
    void showForeground(const std::filesystem::path& file) override;
    void clearForeground() override;
    void moveBackground(int dx, int dy) override;
    void setShakeTimer(bool on) override;
    void showDrawing(const DrawingLayer& layer) override;
    MediaPlayer& music() override;
    MediaPlayer& sound() override;
    void setNextCaption(const std::string& caption) override;
    void setNarrationColor(uint32_t color) override;
    void setNarrationTextColor(uint32_t color) override;
    void setNarrationFont(const std::string& face) override;
    // The view only borrows its characters and need not end in a zero, so use its length and copy
    // the text if it must outlast the call.
    void setControlColor(std::string_view control, ColorRole role, uint32_t color) override;
    void openWebAddress(const std::string& address) override;
    void openMailLink(const std::string& link) override;
    void setTitleTexts(const TitleTexts& texts) override;
    void setCaptions(const std::string& caption) override;
    void setLoadButtonVisible(bool visible) override;
    void showTitleScreen() override;
    void leaveTitleScreen() override;
    void setSlideShowTimer(bool on) override;
    // Takes milliseconds while chooseInterval takes seconds: a choice of 5 seconds corresponds to
    // 5000 here.
    void setSlideShowInterval(int milliseconds) override;
    void setSlideShowChecked(bool checked) override;
    void markOtherSlideInterval() override;
    void showSlideShowMark(SlideShowMark mark) override;
    bool isGameWindowActive() const override;
    // QWidget::isFullScreen is not virtual, so this overrides only Screen's method and hides the
    // widget's. A call through a QWidget pointer still asks Qt for the window state.
    bool isFullScreen() const override;
    void enterFullScreen(int bitsPerPixel, int refreshRate) override;
    void leaveFullScreen() override;
    void openSlotsWindow(SlotsWindowMode mode) override;
    void closeSlotsWindow() override;
    void setSlotNameLabels(const std::array<std::string, 3>& names) override;
    void armSaveTimer() override;
    void armLoadTimer() override;
    void showGameWindow() override;
    bool askOkCancel(const std::string& text) override;
    void showMessage(const std::string& text) override;
    void showErrorDialog(const std::string& text) override;
    void endProgram() override;

    // The options' transparent buttons: Next and inventory buttons flat with
    // white captions, or raised with black ones.
    void setButtonsFlat(bool flat);

    // The controls' handlers.
    void SpeedButton1Click();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button3Click();
    void N1Click();
    void N2Click();
    void SpeedButton2Click();
    void ListBox1Click();
    void N3Click();
    void N6Click();
    void toggleDebugPanel();

    // Dereferences the pointer, so it may be called only once popupMenu1_ has been set.
    QMenu& popupMenu() { return *popupMenu1_; }
    // The 400 x 390 client area that holds every control (800 x 600 in full
    // screen, where it is shown scaled).
    QWidget& clientArea() { return *stage_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Sees events of other objects on which this window is installed as a filter. Returning true
    // stops an event from reaching its target.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void createPictureArea();
    void createNarrationBox();
    void createChoicePanel();
    void createNamePanel();
    void createInventoryPanels();
    void createDebugPanels();
    void createPopupMenu();
    void openPopupMenuOn(QWidget* control);
    void showerTimer();
    int checkedAnswer() const;
    void fillListing();
    void moveLayout(int dx, int dy);
    void fitFullScreenView();
    QPoint backgroundHome() const;
    void chooseInterval(QAction* entry, int seconds);

    // A reference cannot be reseated, so the Program has to outlive this window.
    Program& program_;
    // The pointers without an initialiser hold no usable value until they are assigned, not even
    // null, so a null test on them proves nothing.
    QWidget* stage_;
    // Starts null, unlike the pointers around it, so a test for null is meaningful here.
    QGraphicsView* fullScreenView_ = nullptr;
    PictureView* image1_;
    PictureView* image4_;
    PictureView* image2_;
    PictureView* image5_;
    PictureView* image6_;
    QToolButton* speedButton1_;
    QToolButton* speedButton2_;
    QPlainTextEdit* memo1_;
    QFrame* panel1_;
    QTextEdit* richEdit1_;
    // Four null pointers at first; valid indexes are 0 to 3, and operator[] does not check them.
    std::array<QRadioButton*, 4> radioButtons_{};
    QFrame* panel2_;
    QLineEdit* edit1_;
    QFrame* panel4_;
    QListWidget* listBox1_;
    QFrame* panel5_;
    QFrame* panel3_;
    QLabel* debugLines_[3];
    QFrame* panel6_;
    QPlainTextEdit* memo3_;
    QLabel* itemCount_;
    QLabel* itemName_;
    QPlainTextEdit* itemDescription_;
    PictureView* itemPicture_;
    QMenu* popupMenu1_;
    QAction* markedInterval_ = nullptr;
    bool fullScreen_ = false;
};

}  // namespace vkr::ui
