// SPDX-License-Identifier: GPL-2.0-or-later
#include "full_screen_stage.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "look.h"

namespace vkr::ui {

// Shows the window's 400 by 390 client area full screen by moving it into an 800 by 600 graphics
// scene, which a view scales to the window. enter() builds the view and ends with fit(), which
// sets the scale; leave() undoes each step and needs an enter() before it, since it uses view_
// unchecked.
FullScreenStage::FullScreenStage(QWidget& window, QWidget& clientArea,
                                 std::vector<QWidget*> movedControls)
    : window_(window), clientArea_(clientArea), movedControls_(std::move(movedControls)) {}

void FullScreenStage::moveLayout(QPoint by) {
    for (QWidget* control : movedControls_)
        control->move(control->pos() + by);
}

void FullScreenStage::enter() {
    windowedPlace_ = window_.pos();
    moveLayout(kLayoutShift);
    clientArea_.hide();
    // A graphics scene embeds only a widget without a parent.
    clientArea_.setParent(nullptr);
    clientArea_.resize(800, 600);
    setBackground(&clientArea_, background(&window_));
    clientArea_.show();
    view_ = new QGraphicsView(&window_);
    view_->setObjectName("FullScreenView");
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setBackgroundBrush(background(&window_));
    auto* scene = new QGraphicsScene(0, 0, 800, 600, view_);
    scene->addWidget(&clientArea_);
    view_->setScene(scene);
    // The windowed size is fixed, and the window could not grow to the screen while those limits
    // held.
    window_.setMinimumSize(0, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_.showFullScreen();
    // Without a window manager the full-screen request alone changes nothing.
    if (window_.screen()) window_.setGeometry(window_.screen()->geometry());
    view_->show();
    fit();
}

void FullScreenStage::leave() {
    clientArea_.hide();
    // The proxy owns the widget it embeds, and deleting the view deletes its scene and the proxy
    // too; the client area must be released first or it would go with them.
    static_cast<QGraphicsProxyWidget*>(view_->scene()->items().constFirst())->setWidget(nullptr);
    delete view_;
    view_ = nullptr;
    clientArea_.setParent(&window_);
    clientArea_.setAutoFillBackground(false);
    clientArea_.setGeometry(0, 0, 400, 390);
    moveLayout(-kLayoutShift);
    clientArea_.show();
    window_.showNormal();
    window_.setFixedSize(400, 390);
    // Back where it stood, centred unless the player moved it: centring anew
    // would go by a frame the window manager has not put back yet.
    window_.move(windowedPlace_);
}

void FullScreenStage::fit() {
    if (!view_) return;
    view_->setGeometry(window_.rect());
    // The smaller ratio keeps the whole scene visible and its shape true: 1920 by 1080 gives 2.4
    // and 1.8, so 1.8 is used, and 1440 by 1080 is filled with 240 pixels of background on either
    // side.
    const qreal scale = std::min(window_.width() / 800.0, window_.height() / 600.0);
    view_->resetTransform();
    view_->scale(scale, scale);
    view_->centerOn(400, 300);
}

}  // namespace vkr::ui
