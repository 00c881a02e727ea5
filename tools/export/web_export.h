// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// vkr-export --web: a folder any static web server can serve, from which a
// browser plays scenarios on the program's core built for WebAssembly:
//   index.html and the rest of the page      the front end's folder, as it is
//   vkr-core.js, vkr-core.wasm              the engine
//   export.json                             what the page needs to start
//   media-manifest.txt                      the desktop decoders' answers
//   scenaries/<folder>/...                  the scenario files, names in UTF-8,
//                                           and F.png, F.fg.png for each picture F
//                                           (F.svg for a metafile)
//   sf/                                     the General MIDI sound font, with MIDI only

#include <filesystem>
#include <ostream>

namespace vkr {

struct WebExport {
    std::filesystem::path scenarios;  // a scenario folder, or a "scenaries" folder of several
    std::filesystem::path out;        // made, or an earlier export replaced
    std::filesystem::path page;       // the front end (the project's web folder)
    std::filesystem::path engine;     // the folder holding vkr-core.js and vkr-core.wasm
};

// Writes the folder whole or not at all. Throws ExportError (or another
// vkr::Error) saying what stands in the way; what the author should know but
// does not stop the export goes to `warnings`.
void exportForWeb(const WebExport& request, std::ostream& warnings);

}  // namespace vkr
