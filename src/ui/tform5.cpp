#include "tform5.h"

#include "look.h"

namespace vkr::ui {

TForm5::TForm5(Program& program) : program_(program) {
    setObjectName("TForm5");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(216, 257);
    setBackground(this, QColor(240, 240, 240));
    setWindowTitle(QStringLiteral("Опции"));
    setModal(true);
}

void TForm5::opt_load() {}

void TForm5::showModally() {
    centreOnScreen(this);
    exec();
}

}  // namespace vkr::ui
