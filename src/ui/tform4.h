#pragma once
// The save/load window: three slots of the running scenario.

#include <QDialog>

namespace vkr::ui {

class Program;

class TForm4 : public QDialog {
public:
    explicit TForm4(Program& program);

    // Opens the window modally with its load panel (" Загрузка").
    void openForLoading();

private:
    Program& program_;
};

}  // namespace vkr::ui
