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

class TForm3 : public QWidget, public Screen {
public:
    explicit TForm3(Program& program);
    ~TForm3() override;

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
    void showNameEntry(const std::string& suggested) override;
    void hideNameEntry() override;
    void hideInventory() override;
    void setTitleTexts(const TitleTexts& texts) override;
    void setCaptions(const std::string& caption) override;
    void setInventoryButtonVisible(bool visible) override;
    void setLoadButtonVisible(bool visible) override;
    void showTitleScreen() override;
    void leaveTitleScreen() override;
    void startScenarioSlideShow(int intervalSeconds) override;
    void showMessage(const std::string& text) override;
    void showErrorDialog(const std::string& text) override;
    void endProgram() override;

    // The controls' handlers.
    void SpeedButton1Click();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button3Click();
    void N1Click();
    void N2Click();
    void toggleDebugPanel();

    QMenu& popupMenu() { return *popupMenu1_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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

    Program& program_;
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
    QMenu* popupMenu1_;
};

}  // namespace vkr::ui
