// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Full screen without a display mode of its own: the game window covers the
// screen without a border and shows what the 800 x 600 mode showed, the
// client area grown to 800 x 600 with the layout moved 196 right and 88 down,
// scaled by the largest factor that fits the screen and centred on the
// window's colour.

#include <QPoint>
#include <vector>

class QGraphicsView;
class QWidget;

namespace vkr::ui {

class FullScreenStage {
  public:
    // The window, its client area, and the controls that move with the layout.
    FullScreenStage(QWidget& window, QWidget& clientArea, std::vector<QWidget*> movedControls);
    FullScreenStage(const FullScreenStage&) = delete;
    FullScreenStage& operator=(const FullScreenStage&) = delete;

    bool isShown() const { return view_ != nullptr; }
    void enter();
    void leave();
    // Follows the window's size while shown.
    void fit();

    // Where the layout's top-left corner lies in the client area.
    QPoint layoutOrigin() const { return isShown() ? kLayoutShift : QPoint(0, 0); }

  private:
    // Half the difference between the 800 x 600 screen and the 408 x 424 window.
    static constexpr QPoint kLayoutShift{196, 88};

    void moveLayout(QPoint by);

    QWidget& window_;
    QWidget& clientArea_;
    std::vector<QWidget*> movedControls_;
    QGraphicsView* view_ = nullptr;
    QPoint windowedPlace_;
};

}  // namespace vkr::ui
