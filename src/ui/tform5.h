#pragma once
// The options window and its configuration file.

#include <QDialog>

namespace vkr::ui {

class Program;

class TForm5 : public QDialog {
public:
    explicit TForm5(Program& program);

    // Reads "config.ini" into the options and shows them.
    void opt_load();
    void showModally();

private:
    Program& program_;
};

}  // namespace vkr::ui
