// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The title window (`TForm2`): the scenario's title screen with its three
// ways on: start the scenario, load a saved game, exit.

#include <QWidget>
#include <array>

#include "interpreter/screen.h"

class QLabel;
class QPushButton;

namespace vkr::ui {

class WindowHost;

class TitleWindow : public QWidget, public TitlePanel {
  public:
    explicit TitleWindow(WindowHost& host);

    void setTitleTexts(const TitleTexts& texts) override;
    void setLoadButtonVisible(bool visible) override;

    void onStartClicked();
    void onContinueClicked();
    void onLoadClicked();
    void onExitClicked();

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void onActivated();

    WindowHost& host_;
    QLabel* titleLabel_;                     // Label1
    QLabel* versionLabel_;                   // Label2
    std::array<QLabel*, 3> creditLabels_{};  // Label4, Label5, Label6
    QPushButton* loadButton_;                // Button2
    QPushButton* continueButton_;            // "Продолжить", when an autosave exists
};

}  // namespace vkr::ui
