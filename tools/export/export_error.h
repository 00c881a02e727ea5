// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What vkr-export refuses to write, and why, in UTF-8 for the author.

#include "scenario/errors.h"

namespace vkr {

class ExportError : public Error {
  public:
    using Error::Error;
};

}  // namespace vkr
