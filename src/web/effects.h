// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An effect the engine tells the page about: one JSON object, its field "e"
// naming it, sent to the page's Module.vkrEffect.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vkr::web {

class Effect {
  public:
    explicit Effect(std::string_view name);

    Effect& text(std::string_view key, std::string_view value);
    Effect& flag(std::string_view key, bool value);
    Effect& number(std::string_view key, double value);
    Effect& texts(std::string_view key, const std::vector<std::string>& values);
    template <std::size_t N>
    Effect& texts(std::string_view key, const std::array<std::string, N>& values) {
        return texts(key, std::vector<std::string>(values.begin(), values.end()));
    }
    template <std::size_t N>
    Effect& flags(std::string_view key, const std::array<bool, N>& values);
    // A value already written as JSON.
    Effect& json(std::string_view key, std::string_view value);
    // "#rrggbb" of a colour value of the scenario.
    Effect& color(std::string_view key, uint32_t value);

    // Sends it to the page.
    void send();

    static std::string quoted(std::string_view text);

  private:
    void key(std::string_view name);
    std::string json_;
};

template <std::size_t N>
Effect& Effect::flags(std::string_view name, const std::array<bool, N>& values) {
    key(name);
    json_ += '[';
    for (std::size_t i = 0; i < N; ++i)
        json_ += std::string(i ? "," : "") + (values[i] ? "true" : "false");
    json_ += ']';
    return *this;
}

}  // namespace vkr::web
