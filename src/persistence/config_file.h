// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The options kept between runs: section "config" of "config.ini" in the
// current working directory, or in the user's config folder for an installed
// program (places.h). safeSound is not kept.

#include <string>
#include <string_view>

#include "persistence/options.h"
#include "scenario/messages.h"
#include "scenario/paths.h"

namespace vkr {

inline constexpr std::string_view kConfigFileName = "config.ini";
// Seven keys and the program's own few, with room for the lines of others
// that are kept as they stand.
inline constexpr TextFileKind kConfigFile{text::kConfigFileKind, std::uintmax_t(1) << 20};

// Sets the seven kept options from the text of config.ini: the first
// occurrence of each key in the first section "config", names matched
// regardless of letter case. A missing key, or a value that is no number,
// gives that option's default. When the file does not exist, do not call
// this: the options then keep their values.
void readConfig(std::string_view iniBytes, Options& options);

// The text of config.ini with the options written in: each key's line
// becomes "key=value" where the key stands (its first occurrence in the
// first section "config"), a missing key is added after the section's last
// entry, the section is added at the end when missing. Every other line
// stays byte for byte. existingBytes is the file as it was, empty when there
// is none.
std::string writeConfig(std::string_view existingBytes, const Options& options);

// Whether config.ini holds anything but the program's own section "player":
// a file the zoom or another setting of the player's made before the
// options were ever applied is, for the options, no file at all.
bool holdsOptions(std::string_view iniBytes);

// config.ini (configFile()) read into the options when it holds them (false
// when it does not, or holds only the section "player"), and written from
// them. A config.ini larger than kConfigFile holds is neither read nor
// written over: FileError.
bool loadOptions(Options& options);
void saveOptions(const Options& options);

// The section "player": "scale" (1 to 3, or "fit"), "speech" and
// "autosave" (0 or 1).
// Reading leaves a setting that is missing or holds no value it knows as it
// was (loadPlayerSettings passes over a config.ini that is too large: the
// options' load says so); writing puts in the settings that are set, every
// other line staying byte for byte.
inline constexpr std::string_view kPlayerSection = "player";
inline constexpr std::string_view kFitScale = "fit";
void readPlayerSettings(std::string_view iniBytes, PlayerSettings& settings);
std::string writePlayerSettings(std::string_view existingBytes, const PlayerSettings& settings);
void loadPlayerSettings(PlayerSettings& settings);
void savePlayerSettings(const PlayerSettings& settings);

}  // namespace vkr
