#pragma once
// The launcher window (`TForm1`): lists the scenario folders and loads the
// chosen one; the program's main window.

#include <QWidget>

class QListWidget;

namespace vkr::ui {

class WindowHost;

class LauncherWindow : public QWidget {
  public:
    explicit LauncherWindow(WindowHost& host);

    // Fills the list with the sub-folders of a folder.
    void listScenarioFolders(const QString& path);

    void onLoadClicked();
    void onOptionsClicked();
    void onAboutClicked();
    void onExitClicked();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void onShown();

    WindowHost& host_;
    QListWidget* folderList_;  // ListBox1
};

}  // namespace vkr::ui
