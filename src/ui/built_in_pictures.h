#pragma once
// The pictures built into the program: the title picture, the blank and the
// placeholder pictures, the slide-show marks.

#include "pictures/picture_loader.h"

namespace vkr::ui {

// A picture of the program's resources by file name, decoded as a scenario's
// picture of that kind would be (the title picture with libjpeg).
Picture builtInPicture(const char* name);

}  // namespace vkr::ui
