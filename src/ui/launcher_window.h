// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The launcher window (`TForm1`): lists the scenario folders and loads the
// chosen one; the program's main window.

#include <QWidget>
#include <vector>

#include "scenario/folders.h"

class QListWidget;

namespace vkr::ui {

class WindowHost;

class LauncherWindow : public QWidget {
  public:
    explicit LauncherWindow(WindowHost& host);

    // Fills the list with the scenario folders of these "scenaries" folders.
    void listScenarioFolders(const std::vector<std::filesystem::path>& folders);

    void onLoadClicked();
    void onOptionsClicked();
    void onAboutClicked();
    void onExitClicked();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void onShown();

    WindowHost& host_;
    QListWidget* folderList_;             // ListBox1
    std::vector<ScenarioEntry> entries_;  // what each row of the list opens
    int currentWhileHidden_ = -1;
};

}  // namespace vkr::ui
