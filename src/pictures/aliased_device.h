// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A paint device that draws into an image with antialiasing always off, whatever the painter
// asks for: Qt SVG switches antialiasing on, and Qt's antialiasing rasterizer walks every row
// of a shape it draws, so a metafile shape millions of pixels tall outside the canvas took
// minutes. Metafiles are drawn without antialiasing by Windows as well; text keeps its own.

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <memory>

namespace vkr {

class AliasedDevice : public QPaintDevice {
  public:
    explicit AliasedDevice(QImage& target);
    ~AliasedDevice() override;
    AliasedDevice(const AliasedDevice&) = delete;
    AliasedDevice& operator=(const AliasedDevice&) = delete;

    QPaintEngine* paintEngine() const override;

  protected:
    int metric(PaintDeviceMetric metric) const override;

  private:
    QImage& target_;
    std::unique_ptr<QPaintEngine> engine_;
};

}  // namespace vkr
