#pragma once
// The options window and its configuration file.

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace vkr::ui {

class Program;

class TForm5 : public QDialog {
  public:
    explicit TForm5(Program& program);

    // Reads "config.ini" into the options and shows them (nothing when the
    // file does not exist).
    void opt_load();
    // Takes the check boxes into the options, carries out the transparent
    // buttons and writes "config.ini".
    void opt_apply();
    void showModally();

    void Button1Click();  // "Закрыть"
    void Button2Click();  // the full-screen "Применить"
    void Button3Click();  // "Применить"
    void CheckBox5Click();

  protected:
    bool event(QEvent* event) override;

  private:
    void showOptions();

    Program& program_;
    QCheckBox* playMusic_;
    QCheckBox* playSound_;
    QCheckBox* safeSound_;
    QCheckBox* validateVersions_;
    QCheckBox* transparentButtons_;
    QComboBox* bitsPerPixel_;
    QComboBox* refreshRate_;
};

}  // namespace vkr::ui
