// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_view.h"

#include <QPainter>

namespace vkr::ui {

// Keeps one image and its zoom and paints from them; both setters only store and call update(), so
// the drawing waits for the next paint event.
PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PictureView::setZoom(double zoom) {
    zoom_ = zoom;
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    if (zoom_ != 1) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scales the painter, not the image: 100 pixels at 1.5 cover 150.
        painter.scale(zoom_, zoom_);
    }
    painter.drawImage(0, 0, image_);
}

}  // namespace vkr::ui
