// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The errors that end the handler in which they happen. The one guard around
// every event entry point shows their message in the general error report;
// nothing else catches them. Messages are UTF-8.

#include <stdexcept>
#include <string>

namespace vkr {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A field that is no integer: "'%s' is not a valid integer value".
class ConversionError : public Error {
  public:
    using Error::Error;
};

// A number token that is no integer: "Invalid numeric input".
class InputError : public Error {
  public:
    InputError() : Error("Invalid numeric input") {}
};

// A file that cannot be opened, read or written.
class FileError : public Error {
  public:
    using Error::Error;
};

// A picture or media file that exists but cannot be decoded or played.
class MediaError : public Error {
  public:
    using Error::Error;
};

// A fault of the script that cannot go on (arithmetic, endless scene switches).
class ScriptError : public Error {
  public:
    using Error::Error;
};

}  // namespace vkr
