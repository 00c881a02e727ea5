// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/aliased_device.h"

#include <QPainterPath>

namespace vkr {
namespace {

// Hands every call on to a painter of the image, the state in the order Qt's own recording
// engine replays it (the transform before the clip set under it).
class AliasedEngine final : public QPaintEngine {
  public:
    // Claiming every feature keeps the outer painter from emulating transforms, gradients or clips
    // itself, so calls arrive here unconverted and the inner painter does that work.
    explicit AliasedEngine(QImage& target) : QPaintEngine(AllFeatures), target_(target) {}

    // The device passed in is not needed, since the inner painter opens on the image itself. It
    // stays open until end(), so the outer painter must be ended before the image is used
    // elsewhere.
    bool begin(QPaintDevice*) override { return painter_.begin(&target_); }
    bool end() override { return painter_.end(); }
    Type type() const override { return User; }

    // Passes on just the parts marked dirty; the inner painter still holds the others from earlier
    // calls.
    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen) painter_.setPen(state.pen());
        if (dirty & DirtyBrush) painter_.setBrush(state.brush());
        if (dirty & DirtyBrushOrigin) painter_.setBrushOrigin(state.brushOrigin());
        if (dirty & DirtyFont) painter_.setFont(state.font());
        if (dirty & DirtyBackground) painter_.setBackground(state.backgroundBrush());
        if (dirty & DirtyBackgroundMode) painter_.setBackgroundMode(state.backgroundMode());
        if (dirty & DirtyTransform) painter_.setTransform(state.transform());
        if (dirty & DirtyClipEnabled) painter_.setClipping(state.isClipEnabled());
        if (dirty & DirtyClipRegion)
            painter_.setClipRegion(state.clipRegion(), state.clipOperation());
        if (dirty & DirtyClipPath) painter_.setClipPath(state.clipPath(), state.clipOperation());
        if (dirty & DirtyHints) {
            // setRenderHints with its default argument only switches hints on, so all are cleared
            // first; otherwise a hint the outer painter had dropped would stay on. Text
            // antialiasing is a separate bit and passes the mask below.
            painter_.setRenderHints(QPainter::RenderHints(~0), false);
            painter_.setRenderHints(state.renderHints() & ~QPainter::Antialiasing);
        }
        if (dirty & DirtyCompositionMode) painter_.setCompositionMode(state.compositionMode());
        if (dirty & DirtyOpacity) painter_.setOpacity(state.opacity());
    }

    void drawPath(const QPainterPath& path) override { painter_.drawPath(path); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        // A polyline is open and unfilled. Of the other modes, odd-even and convex both take the
        // odd-even rule, which fills a convex shape just as the winding rule would.
        if (mode == PolylineMode) {
            painter_.drawPolyline(points, count);
        } else {
            painter_.drawPolygon(points, count,
                                 mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        }
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
        painter_.drawPixmap(target, pixmap, source);
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        painter_.drawImage(target, image, source, flags);
    }
    void drawTextItem(const QPointF& at, const QTextItem& text) override {
        painter_.drawTextItem(at, text);
    }

  private:
    QImage& target_;
    QPainter painter_;
};

}  // namespace

// Device and engine both keep a reference to the image, so it must outlive them.
AliasedDevice::AliasedDevice(QImage& target)
    : target_(target), engine_(std::make_unique<AliasedEngine>(target)) {}

AliasedDevice::~AliasedDevice() = default;

QPaintEngine* AliasedDevice::paintEngine() const {
    return engine_.get();
}

int AliasedDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth:
            return target_.width();
        case PdmHeight:
            return target_.height();
        case PdmWidthMM:
            // Pixels over dots per metre, times 1000: 1024 pixels at 3780 dots per metre give 271
            // mm.
            return qRound(target_.width() * 1000.0 / target_.dotsPerMeterX());
        case PdmHeightMM:
            return qRound(target_.height() * 1000.0 / target_.dotsPerMeterY());
        case PdmNumColors:
            return target_.colorCount();
        case PdmDepth:
            return target_.depth();
        case PdmDpiX:
        case PdmPhysicalDpiX:
            // An inch is 0.0254 m, so 3780 dots per metre give 96 dpi.
            return qRound(target_.dotsPerMeterX() * 0.0254);
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return qRound(target_.dotsPerMeterY() * 0.0254);
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The same ratio of 1 in Qt's fixed-point form, hence the bare scale factor.
            return int(devicePixelRatioFScale());
        default:
            return 0;
    }
}

}  // namespace vkr
