#include "tform4.h"

#include "look.h"

namespace vkr::ui {

TForm4::TForm4(Program& program) : program_(program) {
    setObjectName("TForm4");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(289, 193);
    setBackground(this, toQColor(0x00C0C0C0u));
    setWindowTitle(QStringLiteral("Сохранение / Загрузка"));
    setModal(true);
}

void TForm4::openForLoading() {
    setWindowTitle(QStringLiteral(" Загрузка"));
    centreOnScreen(this);
    exec();
}

}  // namespace vkr::ui
