// SPDX-License-Identifier: GPL-2.0-or-later
// The references for start-up figures: the smallest Qt Widgets program that
// shows a window the launcher's size, and (with "--text") the same window
// with one line of text, which is when Qt first loads its fonts.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool withText = argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--text");
    QWidget window;
    window.setWindowTitle(withText ? QStringLiteral("bare window with text")
                                   : QStringLiteral("bare window"));
    window.setFixedSize(321, 212);
    if (withText) new QLabel(QStringLiteral("Загрузить сценарий"), &window);
    window.show();
    return QApplication::exec();
}
