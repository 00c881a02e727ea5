// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Metafiles as SVG documents, for the web player: a WMF drawn by the program's own record
// player, as the windows draw it, an EMF as libemf2svg writes it for the windows. Both need a
// QGuiApplication: text is measured with the windows' fonts.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vkr {

// Whether the file's extension is wmf or emf, in any case.
bool isMetafile(const std::filesystem::path& file);

// The SVG document (UTF-8) of a scenario's metafile, of the picture's whole natural size.
// Throws MediaError where loadPicture would, with its message (the picture named by
// shownName as there), and std::invalid_argument for a file that is no metafile by its
// extension.
std::string metafileToSvg(const std::filesystem::path& file, std::string_view shownName = {});

// The SVG of the bytes of a whole file; none when they do not decode.
std::optional<std::string> wmfToSvg(std::string_view bytes);
std::optional<std::string> emfToSvg(std::string_view bytes);

}  // namespace vkr
