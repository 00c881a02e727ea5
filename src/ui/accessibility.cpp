// SPDX-License-Identifier: GPL-2.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QFrame>

#include "picture_view.h"

namespace vkr::ui {
namespace {

// A main window of the program is a window, as screen readers name the
// frames of applications; a picture control draws a picture; a raised or
// lowered panel groups the controls it holds (the choice panel its answers).
QAccessibleInterface* accessibleControl(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (widget->windowType() == Qt::Window && !qobject_cast<QDialog*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (dynamic_cast<PictureView*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    const auto* frame = qobject_cast<QFrame*>(widget);
    if (frame && frame->metaObject() == &QFrame::staticMetaObject &&
        frame->frameShape() == QFrame::Panel) {
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    }
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = (QAccessible::installFactory(accessibleControl), true);
    (void)installed;
}

void nameForScreenReaders(QWidget* control, const char* name, const char* description) {
    control->setAccessibleName(QString::fromUtf8(name));
    if (description) control->setAccessibleDescription(QString::fromUtf8(description));
}

void announce(QWidget* control, const QString& text) {
    control->setAccessibleDescription(text);
    QAccessibleEvent alert(control, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

}  // namespace vkr::ui
