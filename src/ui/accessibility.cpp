// SPDX-License-Identifier: GPL-2.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "picture_view.h"

namespace vkr::ui {
namespace {

// A main window of the program is a window, the announcer a notification, as screen readers name
// the frames of applications; a picture control draws a picture; a raised or lowered panel groups
// the controls it holds (the choice panel its answers).
QAccessibleInterface* accessibleControl(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (dynamic_cast<Announcer*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Notification);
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

void labelForScreenReaders(QWidget* control, const char* name) {
    nameForScreenReaders(control, name);
    auto* label = new QLabel(QString::fromUtf8(name), control->parentWidget());
    label->setBuddy(control);
    label->hide();
}

namespace {

// A run of script lines ends when no text came for this long; a run that
// goes on is told at least this often.
constexpr int kRunEndsAfterMs = 60;
constexpr int kLongestWaitMs = 1000;

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent), gathering_(new QTimer(this)) {
    setObjectName(QStringLiteral("Announcements"));
    setGeometry(0, 0, 1, 1);  // drawn as nothing, clicked through
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    gathering_->setSingleShot(true);
    gathering_->setInterval(kRunEndsAfterMs);
    connect(gathering_, &QTimer::timeout, this, &Announcer::announceWhenActive);
}

void Announcer::tell(QWidget* control, const QString& text) {
    QAccessibleEvent alert(control, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    if (waiting_.isEmpty()) sinceFirst_.start();
    waiting_ << text;
    window()->installEventFilter(this);  // once: a filter installed again is only moved
    if (sinceFirst_.elapsed() < kLongestWaitMs) gathering_->start();
}

void Announcer::announceWhenActive() {
    if (waiting_.isEmpty() || gathering_->isActive() || !isActiveWindow()) return;
    hide();
    setAccessibleName(waiting_.join(QLatin1Char(' ')));
    waiting_.clear();
    show();  // the notification is read as it shows
}

// The window it lies in is activated (in full screen, that is the stage).
bool Announcer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::WindowActivate) announceWhenActive();
    return false;
}

}  // namespace vkr::ui
