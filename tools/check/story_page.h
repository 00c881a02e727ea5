// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The story's map as a page for a browser: the SVG that Graphviz drew, with
// zoom and a search of its lines, labels and texts; one file, nothing
// fetched from anywhere.

#include <string>

namespace vkr::check {

// The page of the map drawn as `svg`, titled with the scenario's name (UTF-8).
std::string storyMapPage(const std::string& title, const std::string& svg);

}  // namespace vkr::check
