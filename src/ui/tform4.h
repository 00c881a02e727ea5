#pragma once
// The save/load window: three slots of the running scenario, a save panel
// with editable slot names and a load panel with the stored ones.

#include <QDialog>
#include <array>
#include <string>

#include "interpreter/screen.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace vkr::ui {

class PictureView;
class Program;

class TForm4 : public QDialog {
  public:
    explicit TForm4(Program& program);

    // Shows the window modally with its save panel (" Сохранение") or its
    // load panel (" Загрузка"); returns when it has closed.
    void open(SlotsWindowMode mode);
    void openForLoading() { open(SlotsWindowMode::Loading); }
    void setSlotNameLabels(const std::array<std::string, 3>& names);

    void saveButtonClick(int slot);
    void loadButtonClick(int slot);

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QFrame* slotPanel(const char* name, const char* heading, const char* headingName);

    Program& program_;
    PictureView* image1_;
    QFrame* panel1_;
    QFrame* panel2_;
    std::array<QLineEdit*, 3> nameFields_{};
    std::array<QLabel*, 3> nameLabels_{};
};

}  // namespace vkr::ui
