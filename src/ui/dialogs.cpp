#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "scenario/messages.h"
#include "window_texts.h"

namespace vkr::ui {
namespace {

QString applicationTitle() {
    return QString::fromUtf8(text::kApplicationTitle.data(), text::kApplicationTitle.size());
}

int ask(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
        QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);  // a script's message is shown as it stands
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
