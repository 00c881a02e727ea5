// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The metafile player's painter for the windows, a QPainter on the picture's image, and the
// resources of every output: Qt's fonts and Qt's bitmap reader.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pictures/metafile/metafile_painter.h"

namespace vkr {

class QtMetafileResources;

class QtMetafilePainter final : public metafile::MetafilePainter {
  public:
    // Text in the fonts the resources measured.
    QtMetafilePainter(QImage& canvas, const QtMetafileResources& resources)
        : painter_(&canvas), resources_(resources) {}

    void save() override;
    void restore() override;
    void intersectClip(const metafile::Box& box) override;
    void drawPath(const metafile::Path& path, const metafile::Pen& pen,
                  const metafile::Brush& brush) override;
    void fillPath(const metafile::Path& path, metafile::Colour colour) override;
    void fillBox(const metafile::Box& box, metafile::Colour colour) override;
    void drawText(const metafile::Text& text) override;
    void drawBitmap(const metafile::Bitmap& bitmap, const metafile::Box& target,
                    const metafile::Box& source) override;

  private:
    QPainter painter_;
    const QtMetafileResources& resources_;
};

// Needs a QGuiApplication, for the fonts.
class QtMetafileResources final : public metafile::MetafileResources {
  public:
    metafile::FontMetrics metrics(const metafile::Font& font) const override;
    double advance(const metafile::Font& font, std::string_view text) const override;
    std::shared_ptr<const metafile::Bitmap> decodeBitmapFile(std::string_view bmp) const override;

    // The family the font's characters are drawn in, which may stand in for the one it asks for.
    std::string drawnFamily(const metafile::Font& font) const;
    // Qt's font; the last one asked for is kept, as a text asks for its font a few times.
    const QFont& qtFont(const metafile::Font& font) const;

  private:
    mutable std::optional<std::pair<metafile::Font, QFont>> lastFont_;
};

}  // namespace vkr
