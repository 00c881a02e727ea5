// SPDX-License-Identifier: GPL-2.0-or-later
#include "transport.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace vkr::lsp {

// A whole message at the start of the buffer, taken out of it.
std::optional<std::string> Transport::takeMessage() {
    const std::size_t end = buffer_.find("\r\n\r\n");
    // No blank line yet: the rest of the headers may still be on its way, unless the buffer has
    // outgrown the limit.
    if (end == std::string::npos) {
        if (buffer_.size() > kLargestMessage) broken_ = true;
        return std::nullopt;
    }
    std::size_t length = 0;
    bool sized = false;
    for (std::size_t start = 0; start < end;) {
        // Always found: at the latest it is the first half of the blank line at `end`.
        const std::size_t stop = buffer_.find("\r\n", start);
        const std::string_view header(buffer_.data() + start, stop - start);
        constexpr std::string_view kLength = "Content-Length:";
        if (header.size() > kLength.size() && header.substr(0, kLength.size()) == kLength) {
            std::string_view digits = header.substr(kLength.size());
            while (!digits.empty() && digits.front() == ' ')
                digits.remove_prefix(1);
            const auto [at, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), length);
            // The number must fill the rest of the line: "12" is taken, "12x" or a value too large
            // for the type is not.
            sized = error == std::errc() && at == digits.data() + digits.size();
        }
        start = stop + 2;
    }
    // Without a usable length the start of the next message cannot be told, so the stream is given
    // up for good.
    if (!sized || length > kLargestMessage) {
        broken_ = true;
        return std::nullopt;
    }
    // "Content-Length: 5" is 17 bytes long, so its message is whole at 17 + 4 + 5 = 26 bytes. What
    // follows stays for the next call.
    if (buffer_.size() < end + 4 + length) return std::nullopt;
    std::string body = buffer_.substr(end + 4, length);
    buffer_.erase(0, end + 4 + length);
    return body;
}

bool Transport::fill(int waitMilliseconds) {
    pollfd wanted{in_, POLLIN, 0};
    const int ready = poll(&wanted, 1, waitMilliseconds);
    if (ready == 0) return true;  // quiet, nothing new
    // A signal counts as nothing new; other failures end the input.
    if (ready < 0) return errno == EINTR;
    char chunk[65536];
    const ssize_t got = ::read(in_, chunk, sizeof chunk);
    if (got <= 0) return got < 0 && errno == EINTR;
    buffer_.append(chunk, static_cast<std::size_t>(got));
    return true;
}

Transport::Got Transport::read(std::string& body, int waitMilliseconds) {
    for (;;) {
        // The buffer comes before the descriptor, as one read may have brought several messages.
        if (auto message = takeMessage()) {
            body = std::move(*message);
            return Got::Message;
        }
        if (broken_) return Got::End;
        const std::size_t before = buffer_.size();
        if (!fill(waitMilliseconds)) return Got::End;
        if (buffer_.size() == before && waitMilliseconds >= 0) return Got::Quiet;
    }
}

void Transport::write(const std::string& body) {
    const std::string message =
        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // A write may take just part of the message, so it goes on from what was accepted.
    for (std::size_t done = 0; done < message.size();) {
        const ssize_t wrote = ::write(out_, message.data() + done, message.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        done += static_cast<std::size_t>(wrote);
    }
}

}  // namespace vkr::lsp
