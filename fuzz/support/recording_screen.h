// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// vkr-walk's recording Screen, printing into a sink that checks that every
// line is UTF-8, as every text handed to a Screen must be.

#include <ostream>
#include <streambuf>
#include <string>

#include "transcript_screen.h"

namespace vkr::fuzz {

class Utf8Lines : public std::streambuf {
  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

  private:
    void put(char c);
    std::string line_;
};

struct Utf8Stream {
    Utf8Lines lines;
    std::ostream stream{&lines};
};

// The stream comes first among the bases, so it exists before the screen.
class RecordingScreen : private Utf8Stream, public TranscriptScreen {
  public:
    RecordingScreen() : TranscriptScreen(stream) {}
};

}  // namespace vkr::fuzz
