// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// JSON as the language server protocol carries it: a value of one of the six
// kinds, read from text and written as text. Numbers keep integers exact.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vkr::lsp {

class Json;
using JsonArray = std::vector<Json>;
using JsonObject = std::vector<std::pair<std::string, Json>>;  // in the order written

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Json {
  public:
    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool value) : value_(value) {}
    Json(int value) : value_(static_cast<int64_t>(value)) {}
    Json(int64_t value) : value_(value) {}
    Json(double value) : value_(value) {}
    Json(const char* value) : value_(std::string(value)) {}
    Json(std::string value) : value_(std::move(value)) {}
    Json(JsonArray value) : value_(std::make_shared<JsonArray>(std::move(value))) {}
    Json(JsonObject value) : value_(std::make_shared<JsonObject>(std::move(value))) {}

    static Json parse(std::string_view text);
    std::string dump() const;

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<JsonObject>>(value_); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<JsonArray>>(value_); }

    // The member of an object, null when there is none (or this is no object).
    const Json& operator[](std::string_view key) const;
    const std::string& string() const;  // "" for anything else
    int64_t integer() const;            // 0 for anything else
    bool boolean() const { return std::holds_alternative<bool>(value_) && std::get<bool>(value_); }
    const JsonArray& array() const;  // empty for anything else

  private:
    std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<JsonArray>,
                 std::shared_ptr<JsonObject>>
        value_;
};

}  // namespace vkr::lsp
