#pragma once
// The launcher window: lists the scenario folders and loads the chosen one.

#include <QTimer>
#include <QWidget>

class QListWidget;

namespace vkr::ui {

class Program;

class TForm1 : public QWidget {
  public:
    explicit TForm1(Program& program);

    void listScenarioFolders(const QString& path);

    // Arms a one-shot timer; its handler disarms it as its first step.
    static void armOneShot(QTimer& timer, int interval);

    // One-shot timers that other windows arm.
    QTimer zagrscnr;
    QTimer avtostartload;
    QTimer savegame;
    QTimer loadgame;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    void loadScenario();
    void loadAutoStartScenario();
    void saveGame();
    void loadGame();
    Program& program_;
    QListWidget* listBox1_;
};

}  // namespace vkr::ui
