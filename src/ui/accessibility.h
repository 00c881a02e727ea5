// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a screen reader finds in the windows: every control with a Russian
// name, pictures as graphics and panels as groups, and the new texts of play
// (a narration, a question with its answers, an item card) announced.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTimer;

namespace vkr::ui {

// Pictures and panels as what they are; once per process.
void installAccessibility();

// A control's name for screen readers, and what more to say of it.
void nameForScreenReaders(QWidget* control, const char* name, const char* description = nullptr);

// The name of a control that screen readers name by its label, not by its
// own name (a combo box is named by its text): a label of that name, never
// shown, for it.
void labelForScreenReaders(QWidget* control, const char* name);

// Tells screen readers what is new in a window as the story goes on. Orca
// reads out a notification in full whatever has the focus, where it passes
// over text put into a read-only box and refuses a changed name or
// description (Qt sends them as objects); and a notification read ends the
// one before. So the texts told in a run of script lines (a narration and the
// line appended to it, a few milliseconds apart) go out together as one
// notification, once the window is active: not before it is first shown,
// nor while a box lies over it. The control that shows a text also gets it
// as its description, with Qt's alert, for the readers that take those.
class Announcer : public QWidget {
  public:
    explicit Announcer(QWidget* parent);
    void tell(QWidget* control, const QString& text);
    // What went out last (for tests).
    QString lastAnnouncement() const { return accessibleName(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void announceWhenActive();
    QStringList waiting_;
    QTimer* gathering_;
    QElapsedTimer sinceFirst_;
};

}  // namespace vkr::ui
