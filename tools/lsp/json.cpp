// SPDX-License-Identifier: GPL-2.0-or-later
#include "json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vkr::lsp {
namespace {

// Reads JSON text into a Json value and writes one back as text. Json::parse runs a Reader once
// over the text: its methods share at_, each value read leaves at_ just past itself, and nested
// values come back through read(), which counts the depth. Text that can't be taken throws
// JsonError with the byte offset. dump visits the stored kind and appends its text, calling itself
// for items and members. Lookups on a value of the wrong kind don't throw but give null, zero or
// something empty, so they can be chained.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    Json document() {
        Json value = read();
        blanks();
        // Blanks may follow the value, but "1 2" fails here.
        if (at_ != text_.size()) fail("text after the value");
        return value;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw JsonError("JSON: " + what + " at " + std::to_string(at_));
    }
    void blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Skips blanks and shows the next character without taking it. Once it returns, at_ is inside
    // the text, so callers may step over that character unchecked.
    char peek() {
        blanks();
        if (at_ >= text_.size()) fail("unexpected end");
        return text_[at_];
    }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++at_;
    }
    // Takes the word only if it stands exactly at at_, skipping no blanks, and otherwise leaves
    // at_ alone. Near the end substr gives a shorter piece, which compares unequal.
    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    Json read() {
        // Bounds the recursion, so that deep nesting ends in a JsonError and not in an exhausted
        // stack. Scalars count too: 199 arrays around a number pass, 200 don't. A throw skips the
        // decrement, which does no harm, as the Reader is dropped with it.
        if (++depth_ > kDeepest) fail("too deep");
        Json value = readValue();
        --depth_;
        return value;
    }

    Json readValue() {
        const char c = peek();
        if (c == '{') return object();
        if (c == '[') return array();
        if (c == '"') return Json(string());
        if (literal("true")) return Json(true);
        if (literal("false")) return Json(false);
        if (literal("null")) return Json();
        // Whatever starts no other kind ends up here; number() takes no characters from it and
        // reports it as unexpected.
        return number();
    }

    Json object() {
        expect('{');
        JsonObject members;
        // The empty object is settled before the loop, because inside it a name must follow each
        // comma: {"a":1,} fails.
        if (peek() == '}') {
            ++at_;
            return Json(std::move(members));
        }
        for (;;) {
            if (peek() != '"') fail("expected a name");
            std::string name = string();
            expect(':');
            // A repeated name is kept as a further member; operator[] finds the first.
            members.emplace_back(std::move(name), read());
            if (peek() == '}') {
                ++at_;
                return Json(std::move(members));
            }
            expect(',');
        }
    }

    Json array() {
        expect('[');
        JsonArray items;
        if (peek() == ']') {
            ++at_;
            return Json(std::move(items));
        }
        for (;;) {
            // After a trailing comma this meets ']' and fails as an unexpected character.
            items.push_back(read());
            if (peek() == ']') {
                ++at_;
                return Json(std::move(items));
            }
            expect(',');
        }
    }

    // Gathers the run of characters a number may hold, in whatever order, and leaves it to the
    // conversions below to judge the whole run.
    Json number() {
        const std::size_t start = at_;
        bool fraction = false;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '.' || c == 'e' || c == 'E') fraction = true;
            if (!(c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E' ||
                  (c >= '0' && c <= '9')))
                break;
            ++at_;
        }
        const std::string_view digits = text_.substr(start, at_ - start);
        if (digits.empty()) fail("unexpected character");
        if (!fraction) {
            int64_t value = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // The conversion must use up the whole run. An integer too large for int64_t, such as
            // 9223372036854775808, falls through and becomes a double.
            if (error == std::errc() && end == digits.data() + digits.size()) return Json(value);
        }
        char* end = nullptr;
        // strtod needs a terminating zero, which a string_view doesn't promise.
        const std::string copy(digits);
        const double value = std::strtod(copy.c_str(), &end);
        // A run such as "1-2" or a lone "-" stops the conversion early and is refused.
        if (end != copy.c_str() + copy.size()) fail("bad number");
        return Json(value);
    }

    unsigned hex4() {
        // Checked once for all four digits, so the loop can index freely.
        if (at_ + 4 > text_.size()) fail("short \\u escape");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else
                fail("bad \\u escape");
        }
        return value;
    }

    // Leading bits say how many bytes follow, and each following byte carries six bits of the
    // code. U+044F takes two: 0xC0 | 0x11 = 0xD1, then 0x80 | 0x0F = 0x8F.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string string() {
        expect('"');
        std::string out;
        for (;;) {
            if (at_ >= text_.size()) fail("unterminated string");
            // Indexes the text directly, not through peek(), which would swallow blanks inside the
            // string.
            const char c = text_[at_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) fail("unterminated escape");
            const char e = text_[at_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned code = hex4();
                    // Characters above U+FFFF come as two escapes. The second is taken only if it
                    // follows at once; otherwise at_ stays and the loop reads on from there.
                    if (code >= 0xD800 && code < 0xDC00 && literal("\\u")) {
                        const unsigned low = hex4();
                        if (low >= 0xDC00 && low < 0xE000)
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, code);
                    break;
                }
                default:
                    fail("bad escape");
            }
        }
    }

    static constexpr int kDeepest = 200;
    // Only a view: the text must outlive the Reader, as it does within parse.
    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

void writeString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast keeps UTF-8 bytes out of this branch: where char is signed they are
                // negative and would pass for control characters. They are written unchanged
                // below.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// The lookups return references, so what they give for a missing value must live as long as the
// program.
const Json kNull;
const std::string kNoString;
const JsonArray kNoArray;

}  // namespace

Json Json::parse(std::string_view text) {
    return Reader(text).document();
}

std::string Json::dump() const {
    std::string out;
    struct Writer {
        std::string& out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool value) const { out += value ? "true" : "false"; }
        void operator()(int64_t value) const { out += std::to_string(value); }
        void operator()(double value) const {
            char text[32];
            // Seventeen digits bring a double back exactly. JSON has no infinity or NaN, so these
            // are written as 0. A whole value loses its point: 2.0 is written as 2 and read back
            // as an integer.
            std::snprintf(text, sizeof text, "%.17g", std::isfinite(value) ? value : 0.0);
            out += text;
        }
        void operator()(const std::string& value) const { writeString(out, value); }
        void operator()(const std::shared_ptr<JsonArray>& items) const {
            out += '[';
            for (std::size_t i = 0; i < items->size(); ++i) {
                if (i) out += ',';
                out += (*items)[i].dump();
            }
            out += ']';
        }
        void operator()(const std::shared_ptr<JsonObject>& members) const {
            out += '{';
            for (std::size_t i = 0; i < members->size(); ++i) {
                if (i) out += ',';
                writeString(out, (*members)[i].first);
                out += ':';
                out += (*members)[i].second.dump();
            }
            out += '}';
        }
    };
    // Picks the overload by the stored kind, so a new alternative in value_ needs one in Writer.
    std::visit(Writer{out}, value_);
    return out;
}

const Json& Json::operator[](std::string_view key) const {
    if (!isObject()) return kNull;
    // Searches in written order. The reference returned points into the object's own storage and
    // is good only while that is alive and unchanged.
    for (const auto& [name, value] : *std::get<std::shared_ptr<JsonObject>>(value_)) {
        if (name == key) return value;
    }
    return kNull;
}

const std::string& Json::string() const {
    return isString() ? std::get<std::string>(value_) : kNoString;
}

int64_t Json::integer() const {
    if (std::holds_alternative<int64_t>(value_)) return std::get<int64_t>(value_);
    // Drops the fraction: 2.9 gives 2.
    if (std::holds_alternative<double>(value_))
        return static_cast<int64_t>(std::get<double>(value_));
    return 0;
}

const JsonArray& Json::array() const {
    return isArray() ? *std::get<std::shared_ptr<JsonArray>>(value_) : kNoArray;
}

}  // namespace vkr::lsp
