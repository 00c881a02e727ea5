// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The drawing layer over the background picture: no picture, a 401 x 300
// drawing bitmap, or the 5 x 5 blank picture. Shapes follow the Windows
// drawing conventions pixel for pixel: a line leaves out its end point, a
// rectangle covers x1 to x2 - 1 and y1 to y2 - 1, an ellipse is inscribed in
// that box, and filled shapes are filled with white.

#include <cstdint>
#include <vector>

namespace vkr {

class DrawingLayer {
  public:
    enum class Content { None, Bitmap, Blank };
    static constexpr int kWidth = 401;
    static constexpr int kHeight = 300;
    static constexpr uint32_t kWhite = 0x00FFFFFF;

    Content content() const { return content_; }
    // Colour values (0x00BBGGRR, or system colours), row by row, while the
    // content is a bitmap.
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kWidth + x)]; }
    // The bitmap as a transparent picture control shows it, row by row as
    // 0xAARRGGBB: opaque, but see-through wherever it has the colour of its
    // bottom-left pixel.
    std::vector<uint32_t> shownPixels() const;

    // Code "00": the blank picture; nothing drawn stays visible.
    void clear();
    // The layer as it was kept: a bitmap of kWidth x kHeight colours, or none.
    void restore(Content content, std::vector<uint32_t> pixels);

    void setPixel(int x, int y, uint32_t color);
    void line(int x1, int y1, int x2, int y2, uint32_t pen);
    void rectangle(int x1, int y1, int x2, int y2, uint32_t pen, bool filled);
    void ellipse(int x1, int y1, int x2, int y2, uint32_t pen, bool filled);

  private:
    // The bitmap to draw on: a fresh white one unless one is there. After
    // "00" the next drawing starts a fresh bitmap too, so that a script can
    // clear the layer and draw again.
    void prepareBitmap();
    void plot(int x, int y, uint32_t color);

    Content content_ = Content::None;
    std::vector<uint32_t> pixels_;
};

}  // namespace vkr
