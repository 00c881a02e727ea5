// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The protocol's base layer on a pair of file descriptors: messages framed
// by a Content-Length header, read as they come, with a wait that can end
// when nothing more comes for a while.

#include <optional>
#include <string>

namespace vkr::lsp {

class Transport {
  public:
    Transport(int in, int out) : in_(in), out_(out) {}

    enum class Got { Message, Quiet, End };
    // The next message's body into `body`; Quiet when none is whole after
    // `waitMilliseconds` (-1: wait as long as it takes), End at the end of
    // the input or on a header that cannot be read.
    Got read(std::string& body, int waitMilliseconds = -1);
    void write(const std::string& body);

  private:
    std::optional<std::string> takeMessage();
    bool fill(int waitMilliseconds);

    static constexpr std::size_t kLargestMessage = 64 << 20;
    int in_;
    int out_;
    std::string buffer_;
    bool broken_ = false;
};

}  // namespace vkr::lsp
