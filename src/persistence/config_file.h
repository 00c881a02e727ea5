#pragma once
// The options kept between runs: section "config" of "config.ini" in the
// current working directory, safeSound excepted; and the program's own
// settings in its section "player", written only when one differs from its
// default or stands in the file already.

#include <string>
#include <string_view>

#include "persistence/options.h"

namespace vkr {

inline constexpr std::string_view kConfigFileName = "config.ini";

// Sets the seven kept options from the text of config.ini. A missing key, or
// a value that is no number, gives that option's default. When the file does
// not exist, do not call this: the options then keep their values.
// The text as the options are read from it and written over: SimpleIni stops
// at a NUL byte, and a "[" line without its "]" would make it invent a
// section out of the lines that follow (growing at every save), so such a
// line is taken for the comment it effectively is.
std::string configTextAsRead(std::string_view bytes);

void readConfig(std::string_view iniBytes, Options& options);

// The text of config.ini with the options written in: each key's value is
// replaced where the key stands, a missing key is added at the end of the
// section, the section is added when missing. Other sections, keys and
// comments stay. existingBytes is the file as it was, empty when there is none.
std::string writeConfig(std::string_view existingBytes, const Options& options);

// config.ini (configFile()) read into the options when it exists (false
// when it does not), and written from them.
bool loadOptions(Options& options);
void saveOptions(const Options& options);

}  // namespace vkr
