// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A picture control: draws its picture at its natural size from the top-left
// corner, cut at its edges. A transparent control lets what lies beneath show
// where its picture is see-through, or everywhere while it holds none.

#include <QImage>
#include <QWidget>

namespace vkr::ui {

class PictureView : public QWidget {
  public:
    explicit PictureView(QWidget* parent = nullptr);

    // The image as it is to be drawn (see-through pixels already transparent).
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    bool hasImage() const { return !image_.isNull(); }
    // Drawn scaled by the window's zoom, smoothly.
    void setZoom(double zoom);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
    double zoom_ = 1;
};

}  // namespace vkr::ui
