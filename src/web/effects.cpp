// SPDX-License-Identifier: GPL-2.0-or-later
#include "effects.h"

#include <emscripten.h>

#include <cstdio>

#include "scenario/appearance.h"

namespace vkr::web {
namespace {

// clang-format off
EM_JS(void, sendEffectToPage, (const char* json), {
    Module.vkrEffect(UTF8ToString(json));
});
// clang-format on

}  // namespace

// Builds one JSON object as text, piece by piece, and hands it to the page. The constructor leaves
// the object open after "e"; a setter adds a comma, a quoted name and a value, then returns the
// same effect so that calls chain. send closes the object, so it comes last and once.
Effect::Effect(std::string_view name) : json_("{\"e\":" + quoted(name)) {}

void Effect::key(std::string_view name) {
    json_ += ',' + quoted(name) + ':';
}

Effect& Effect::text(std::string_view name, std::string_view value) {
    key(name);
    json_ += quoted(value);
    return *this;
}

Effect& Effect::flag(std::string_view name, bool value) {
    key(name);
    json_ += value ? "true" : "false";
    return *this;
}

Effect& Effect::number(std::string_view name, double value) {
    key(name);
    // Seventeen significant digits bring a double back exactly, and a whole number such as 640
    // still comes out as 640.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    json_ += buffer;
    return *this;
}

Effect& Effect::texts(std::string_view name, const std::vector<std::string>& values) {
    key(name);
    json_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i)
        json_ += (i ? "," : "") + quoted(values[i]);
    json_ += ']';
    return *this;
}

Effect& Effect::json(std::string_view name, std::string_view value) {
    key(name);
    // Goes in without quotes, so malformed JSON here would spoil the whole object.
    json_ += value;
    return *this;
}

Effect& Effect::color(std::string_view name, uint32_t value) {
    char css[8];
    std::snprintf(css, sizeof css, "#%06x", static_cast<unsigned>(rgbOfColor(value)));
    return text(name, css);
}

void Effect::send() {
    json_ += '}';
    sendEffectToPage(json_.c_str());
}

std::string Effect::quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would count as below
        // 0x20; as unsigned they pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

}  // namespace vkr::web
