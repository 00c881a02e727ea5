// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the editor asks of a script as it is typed: where a label is and who
// jumps to it, what a command means and what its columns hold, what can be
// typed where the cursor stands, the labels and questions of the file. Each
// answer is the protocol's JSON.

#include "document.h"
#include "json.h"

namespace vkr::lsp {

Json definitionOf(const Document& document, const Position& at);
Json referencesOf(const Document& document, const Position& at, bool withDeclaration);
Json hoverOf(const Document& document, const Position& at);
Json signatureHelpOf(const Document& document, const Position& at);
Json completionsOf(const Document& document, const Position& at);
Json symbolsOf(const Document& document);

}  // namespace vkr::lsp
