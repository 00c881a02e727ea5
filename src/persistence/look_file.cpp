// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/look_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "persistence/field_lines.h"
#include "scenario/text.h"

namespace vkr {
namespace {

// Turns a SavedLook into lines of text and back. Writing passes every entry through appendEntry,
// with the pixels folded into runs first. Reading cuts the text at line feeds and hands key and
// value to take, which fills one field of the look. The lines may come in any order, because
// drawing and pixels are held against each other only after the last one. A value that does not
// read makes the whole result none, while an absent key leaves its field's default.
constexpr std::string_view kColorKey = "colour ";

// Serves both directions: writeLookFile finds the name by the value, take the value by the name. A
// Drawing absent here would be written without a line and read back as None.
constexpr std::array<std::pair<SavedLook::Drawing, std::string_view>, 3> kDrawings{{
    {SavedLook::Drawing::None, "none"},
    {SavedLook::Drawing::Blank, "blank"},
    {SavedLook::Drawing::Bitmap, "bitmap"},
}};

void appendEntry(std::string& out, std::string_view key, std::string_view value) {
    out.append(key).append("=").append(value).append(kLineEnd);
}

std::string hexText(uint32_t value) {
    // Eight digits hold the largest uint32_t, so to_chars cannot run out of room. No leading zeros
    // are written: 255 gives "ff".
    std::array<char, 8> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
    return std::string(digits.data(), end);
}

// Runs of equal colours, "N*VALUE", a blank apart.
std::string runsOf(const std::vector<uint32_t>& pixels) {
    std::string out;
    // The index jumps from run to run: ff, ff, 0 becomes "2*ff 1*0".
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t end = i + 1;
        while (end < pixels.size() && pixels[end] == pixels[i])
            ++end;
        if (!out.empty()) out += ' ';
        out += std::to_string(end - i) + "*" + hexText(pixels[i]);
        i = end;
    }
    return out;
}

template <class Number>
std::optional<Number> numberOf(std::string_view text, int base = 10) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The number must fill the whole text: "12a" stops at the "a" and is refused, as is a value
    // too large for the type.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The bitmap's pixels from their runs: none when a run does not read or the
// runs hold more pixels than a bitmap has.
std::optional<std::vector<uint32_t>> pixelsOf(std::string_view runs) {
    std::vector<uint32_t> pixels;
    while (!runs.empty()) {
        // The last run has no blank after it, so npos is brought down to the text's size.
        const std::size_t end = std::min(runs.find(' '), runs.size());
        const std::string_view run = runs.substr(0, end);
        runs.remove_prefix(std::min(end + 1, runs.size()));
        const std::size_t star = run.find('*');
        if (star == std::string_view::npos) return std::nullopt;
        const auto count = numberOf<std::size_t>(run.substr(0, star));
        const auto color = numberOf<uint32_t>(run.substr(star + 1), 16);
        // Comparing with the room left, before inserting, keeps a huge count from overflowing a
        // sum or claiming memory. With 120000 of the 120300 pixels read, a run of 301 is refused.
        if (!count || !color || *count == 0 || *count > SavedLook::kDrawingPixels - pixels.size()) {
            return std::nullopt;
        }
        pixels.insert(pixels.end(), *count, *color);
    }
    return pixels;
}

std::optional<bool> flagOf(std::string_view value, std::string_view off, std::string_view on) {
    if (value == off) return false;
    if (value == on) return true;
    return std::nullopt;
}

// One "key=value" taken into the look: false when its value does not read.
bool take(SavedLook& look, std::string_view key, std::string_view value) {
    if (key == "next") {
        look.nextCaption = utf8ToCp1251(value);
    } else if (key == "font") {
        look.narrationFont = utf8ToCp1251(value);
    } else if (key == "inventory button") {
        const auto shown = flagOf(value, "0", "1");
        if (!shown) return false;
        look.inventoryButtonShown = *shown;
    } else if (key == "foreground") {
        const auto blank = flagOf(value, "shown", "blank");
        if (!blank) return false;
        look.foregroundBlank = *blank;
    } else if (key.starts_with(kColorKey)) {
        // Decimal, as writeLookFile writes it, unlike the hexadecimal pixels.
        const auto color = numberOf<uint32_t>(value);
        if (!color) return false;
        look.colors[std::string(key.substr(kColorKey.size()))] = *color;
    } else if (key == "drawing") {
        const auto found = std::find_if(kDrawings.begin(), kDrawings.end(),
                                        [&](const auto& named) { return named.second == value; });
        if (found == kDrawings.end()) return false;
        look.drawing = found->first;
    } else if (key == "pixels") {
        auto pixels = pixelsOf(value);
        if (!pixels) return false;
        look.pixels = std::move(*pixels);
    }
    return true;
}

}  // namespace

std::string writeLookFile(const SavedLook& look) {
    std::string out;
    if (look.nextCaption) appendEntry(out, "next", cp1251ToUtf8(*look.nextCaption));
    if (look.narrationFont) appendEntry(out, "font", cp1251ToUtf8(*look.narrationFont));
    appendEntry(out, "inventory button", look.inventoryButtonShown ? "1" : "0");
    appendEntry(out, "foreground", look.foregroundBlank ? "blank" : "shown");
    for (const auto& [name, color] : look.colors)
        appendEntry(out, std::string(kColorKey) + name, std::to_string(color));
    for (const auto& [drawing, name] : kDrawings) {
        if (drawing == look.drawing) appendEntry(out, "drawing", name);
    }
    if (look.drawing == SavedLook::Drawing::Bitmap) appendEntry(out, "pixels", runsOf(look.pixels));
    return out;
}

std::optional<SavedLook> readLookFile(std::string_view bytes) {
    SavedLook look;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // The first equals sign divides the line, so a value may contain others: "next=a=b" has
        // the value "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (!take(look, line.substr(0, equals), line.substr(equals + 1))) return std::nullopt;
    }
    const bool bitmap = look.drawing == SavedLook::Drawing::Bitmap;
    // pixelsOf refuses only too many pixels; too few, or no pixels line at all, is caught here.
    if (bitmap && look.pixels.size() != SavedLook::kDrawingPixels) return std::nullopt;
    // Pixels beside another drawing are dropped, not refused.
    if (!bitmap) look.pixels.clear();
    return look;
}

}  // namespace vkr
