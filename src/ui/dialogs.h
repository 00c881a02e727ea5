// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Every modal box of the program goes through one service, so that the
// window tests can answer the boxes instead of a person.

#include <QString>
#include <functional>

class QWidget;

namespace vkr::ui {

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A plain message box with an OK button; its caption is the application title.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // The general error report of an error that ended a handler.
    virtual void errorReport(QWidget* parent, const QString& text) = 0;
    // An error dialog (caption "Error", error icon).
    virtual void errorDialog(QWidget* parent, const QString& text) = 0;
    // An information box with OK and Cancel; true for OK.
    virtual bool confirmOkCancel(QWidget* parent, const QString& text) = 0;
    // A warning box with Yes and No; true for Yes.
    virtual bool confirmYesNo(QWidget* parent, const QString& text) = 0;
    // The file dialog that asks where to write a file, offering `suggested`
    // and the files of `filter`; the chosen path, or empty when the player
    // cancelled.
    virtual QString chooseFileToSave(QWidget* parent, const QString& caption,
                                     const QString& suggested, const QString& filter) = 0;

    // What the reading aloud hears of the boxes: the text of each as it
    // opens, and its closing, when the player goes on.
    struct Listener {
        std::function<void(const QString& text)> opened;
        std::function<void()> closed;
    };
    void listen(Listener listener) { listener_ = std::move(listener); }

  protected:
    // Shows a box of that text, telling the listener.
    template <class Show>
    auto heard(const QString& text, Show show) const {
        if (listener_.opened) listener_.opened(text);
        auto answer = show();
        if (listener_.closed) listener_.closed();
        return answer;
    }

  private:
    Listener listener_;
};

// The real boxes: QMessageBox, modal, with the timers going on meanwhile.
class MessageBoxes : public Dialogs {
  public:
    void message(QWidget* parent, const QString& text) override;
    void errorReport(QWidget* parent, const QString& text) override;
    void errorDialog(QWidget* parent, const QString& text) override;
    bool confirmOkCancel(QWidget* parent, const QString& text) override;
    bool confirmYesNo(QWidget* parent, const QString& text) override;
    QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& suggested,
                             const QString& filter) override;
};

}  // namespace vkr::ui
