// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The save/load window (`TForm4`): the three slots of the running scenario,
// a save panel with editable slot names and a load panel with the stored ones.

#include <QDialog>
#include <array>
#include <string>

#include "interpreter/screen.h"

class QFrame;
class QLabel;
class QPushButton;
class QLineEdit;

namespace vkr::ui {

class PictureView;
class WindowHost;

class SlotsWindow : public QDialog, public SlotsPanel {
  public:
    explicit SlotsWindow(WindowHost& host);

    // Shows the window modally with its save panel (" Сохранение") or its
    // load panel (" Загрузка"); returns when it has closed.
    void open(SlotsWindowMode mode);
    void openSlotsWindow(SlotsWindowMode mode) override { open(mode); }
    void closeSlotsWindow() override { done(QDialog::Accepted); }
    void setSlotNameLabels(const std::array<std::string, 3>& names) override;

    // A slot's "Сохранить" and "Загрузить", slot 1 to 3.
    void onSaveClicked(int slot);
    void onLoadClicked(int slot);

    // "Закрыть", Escape and the close box.
    void reject() override;

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QFrame* slotPanel(const char* name, const char* heading, const char* headingName);
    void recordNamesTyped();
    // The stored names and save times, read whenever the window is shown.
    void readStoredSlots();
    // When each slot was saved, in the small lines of both panels.
    void showSaveTimes();

    WindowHost& host_;
    PictureView* background_;                 // Image1
    QFrame* savePanel_;                       // Panel1
    QFrame* loadPanel_;                       // Panel2
    std::array<QLineEdit*, 3> nameFields_{};  // Edit1 to Edit3
    std::array<QLabel*, 3> nameLabels_{};     // Label3 to Label5
    std::array<QString, 3> namesRecorded_;
    std::array<QLabel*, 3> loadTimes_{};         // under the names of the load panel
    std::array<QPushButton*, 3> saveButtons_{};  // Button5 to Button7
    std::array<QPushButton*, 3> loadButtons_{};  // Button2 to Button4
};

}  // namespace vkr::ui
