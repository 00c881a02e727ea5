// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Environment variables set or cleared by a test for a while.

#include <cstdlib>
#include <optional>
#include <string>

namespace vkr::test {

// Sets an environment variable (or clears it) for the life of this object.
class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~EnvironmentVariable() {
        previous_ ? ::setenv(name_, previous_->c_str(), 1) : ::unsetenv(name_);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> previous_;
};

}  // namespace vkr::test
