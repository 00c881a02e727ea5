// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The options window (`TForm5`) and the options kept in config.ini.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace vkr::ui {

class ItemBox;
class WindowHost;

class OptionsWindow : public QDialog {
  public:
    explicit OptionsWindow(WindowHost& host);

    // Reads config.ini into the options and shows them (nothing when the
    // file does not exist).
    void loadOptions();
    // Takes the check boxes into the options, carries out the transparent
    // buttons and writes config.ini.
    void applyOptions();
    void showModally();

    void onCloseClicked();            // "Закрыть"
    void onApplyFullScreenClicked();  // the full-screen "Применить"
    void onApplyClicked();            // the lower "Применить"
    void onSafeSoundClicked();

  protected:
    bool event(QEvent* event) override;

  private:
    void showOptions();
    void showValues();

    WindowHost& host_;
    QCheckBox* playMusicBox_;           // CheckBox1
    QCheckBox* playSoundBox_;           // CheckBox2
    QCheckBox* safeSoundBox_;           // CheckBox5
    QCheckBox* validateVersionsBox_;    // CheckBox3
    QCheckBox* transparentButtonsBox_;  // CheckBox4
    ItemBox* depthBox_;                 // ComboBox1
    ItemBox* rateBox_;                  // ComboBox2
    QPushButton* closeButton_;          // Button1
};

}  // namespace vkr::ui
