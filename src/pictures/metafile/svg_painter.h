// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A metafile painter that writes a self-contained SVG document: shapes as paths, text as
// UTF-8 text in the record's font, bitmaps and bitmap brushes as PNG data, the clip as clip
// paths. Drawn without antialiasing, as the windows draw metafiles.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pictures/metafile/metafile_painter.h"

namespace vkr::metafile {

class SvgPainter final : public MetafilePainter {
  public:
    // The family a font is drawn in where it was made, if known: a browser that lacks the
    // font's own family is given that one next.
    using DrawnFamily = std::function<std::string(const Font&)>;

    // A document stops growing past this: what a picture draws after is left out, as the
    // windows leave out what lies past their canvas, so that no file makes one without end.
    static constexpr std::size_t kLargestDocument = std::size_t(64) << 20;

    // The picture's size in pixels.
    SvgPainter(int width, int height, DrawnFamily drawnFamily = {})
        : width_(width), height_(height), drawnFamily_(std::move(drawnFamily)) {}

    // The document of all that was drawn.
    std::string document() const;

    void save() override;
    void restore() override;
    void intersectClip(const Box& box) override;
    void drawPath(const Path& path, const Pen& pen, const Brush& brush) override;
    void fillPath(const Path& path, Colour colour) override;
    void fillBox(const Box& box, Colour colour) override;
    void drawText(const Text& text) override;
    void drawBitmap(const Bitmap& bitmap, const Box& target, const Box& source) override;

  private:
    bool full() const { return body_.size() + definitions_.size() >= kLargestDocument; }
    // Opens and closes groups so that what the body gets next lies inside the clip in effect.
    void enterClip();
    // The value of a fill attribute, the pattern defined on first use.
    std::string paint(const Brush& brush);
    // The attributes of a text's font.
    std::string fontAttributes(const Font& font);
    std::string newId(char kind);

    int width_;
    int height_;
    DrawnFamily drawnFamily_;
    // Style rules: browsers take them before the attributes, Qt SVG takes the attributes.
    std::string styles_;
    bool imageStyle_ = false;
    std::map<std::string, std::string> familyClasses_;  // by the family the font asks for
    std::string definitions_;
    std::string body_;
    // The clip in effect, as the rectangles intersected, outermost first, and the groups that
    // the body has open.
    std::vector<std::string> clip_;
    std::vector<std::vector<std::string>> saved_;
    std::vector<std::string> open_;
    int lastId_ = 0;
    std::map<std::pair<Hatch, std::uint32_t>, std::string> hatches_;
    std::map<const Bitmap*, std::pair<std::shared_ptr<const Bitmap>, std::string>> patterns_;
};

}  // namespace vkr::metafile
