// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A file open in the editor, as typed: its lines, positions in them as the
// protocol counts them (UTF-16 code units) against the script's columns
// (characters, as in Windows-1251), and the bytes it would be saved as.

#include <filesystem>
#include <string>
#include <vector>

namespace vkr::lsp {

struct Position {
    int line = 0;       // from 0
    int character = 0;  // UTF-16 code units from the line's start
};

class Document {
  public:
    Document(std::string uri, std::filesystem::path path, std::string text);

    const std::string& uri() const { return uri_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& text() const { return text_; }
    void setText(std::string text);

    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Line n (from 0) in UTF-8, without its line end; "" past the last.
    const std::string& line(int n) const;
    // The line in Windows-1251, as the program reads it.
    std::string programLine(int n) const;
    // The column (from 1) of a position, and back: the position of a column.
    int columnAt(const Position& position) const;
    int characterOf(int line, int column) const;
    // The line's length in UTF-16 code units.
    int lineLength(int line) const;

    // The bytes the editor would save: Windows-1251 when the file on disk is
    // written so, else UTF-8 as typed.
    std::string bytesAsSaved() const;

  private:
    std::string uri_;
    std::filesystem::path path_;
    std::string text_;
    std::vector<std::string> lines_;
    bool windows1251_ = false;
};

// The characters of a UTF-8 text, each with how many UTF-16 units it takes.
std::vector<int> utf16Widths(const std::string& utf8);

// A file: URI and the path it names; "" for a URI of another scheme.
std::filesystem::path pathOfUri(const std::string& uri);
std::string uriOfPath(const std::filesystem::path& path);

}  // namespace vkr::lsp
