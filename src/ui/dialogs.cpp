// SPDX-License-Identifier: GPL-2.0-or-later
#include "dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>

#include "scenario/messages.h"
#include "window_texts.h"

namespace vkr::ui {
namespace {

QString applicationTitle() {
    return QString::fromUtf8(text::kApplicationTitle.data(), text::kApplicationTitle.size());
}

// A box is as wide as its text needs, which for "Сохраняю" is far narrower
// than its caption: the title bar would cut the caption short. It gets room
// for the caption, in the larger of the windows' font and the desktop's
// title font, and for the title bar's own buttons.
void makeRoomForCaption(QMessageBox& box, const QString& caption) {
    constexpr int kTitleBarButtons = 120;
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (!layout) return;
    int width = 0;
    for (const QFont& font :
         {QApplication::font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)})
        width = std::max(width, QFontMetrics(font).horizontalAdvance(caption));
    layout->addItem(new QSpacerItem(width + kTitleBarButtons, 0, QSizePolicy::Minimum),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

int ask(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
        QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);  // a script's message is shown as it stands
    makeRoomForCaption(box, caption);
    return box.exec();
}

}  // namespace

void MessageBoxes::message(QWidget* parent, const QString& text) {
    heard(text, [&] {
        return ask(parent, QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok);
    });
}

void MessageBoxes::errorReport(QWidget* parent, const QString& text) {
    heard(text, [&] {
        return ask(parent, QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok);
    });
}

void MessageBoxes::errorDialog(QWidget* parent, const QString& text) {
    heard(text, [&] {
        return ask(parent, QMessageBox::Critical, texts::qt(texts::kErrorCaption), text,
                   QMessageBox::Ok);
    });
}

bool MessageBoxes::confirmOkCancel(QWidget* parent, const QString& text) {
    return heard(text, [&] {
        return ask(parent, QMessageBox::Information, applicationTitle(), text,
                   QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    });
}

bool MessageBoxes::confirmYesNo(QWidget* parent, const QString& text) {
    return heard(text, [&] {
        return ask(parent, QMessageBox::Warning, applicationTitle(), text,
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    });
}

QString MessageBoxes::chooseFileToSave(QWidget* parent, const QString& caption,
                                       const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

}  // namespace vkr::ui
