// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The pictures built into the program, each decoded the first time it is
// asked for: the title picture (the title and save/load windows' background),
// the blank picture that clears the foreground and the drawing layer, the
// item card's placeholder, and the slide-show marks.

#include <QImage>
#include <optional>

#include "pictures/picture_loader.h"

namespace vkr::ui {

class PicturesOnDemand;

class BuiltInPictures {
  public:
    explicit BuiltInPictures(PicturesOnDemand& pictures) : pictures_(pictures) {}

    const Picture& title() { return decoded(title_, "title.jpg"); }
    const Picture& blank() { return decoded(blank_, "blank.bmp"); }
    const Picture& placeholder() { return decoded(placeholder_, "placeholder.bmp"); }
    // The marks as a transparent picture control draws them.
    const QImage& slideShowRunning() { return mark(running_, "slideshow-running.bmp"); }
    const QImage& slideShowPaused() { return mark(paused_, "slideshow-paused.bmp"); }

  private:
    const Picture& decoded(std::optional<Picture>& picture, const char* name);
    const QImage& mark(std::optional<QImage>& image, const char* name);
    Picture builtInPicture(const char* name);

    PicturesOnDemand& pictures_;

    std::optional<Picture> title_;
    std::optional<Picture> blank_;
    std::optional<Picture> placeholder_;
    std::optional<QImage> running_;
    std::optional<QImage> paused_;
};

}  // namespace vkr::ui
