// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Fonts and SVG need a QGuiApplication: one for the whole test program, made
// before its first test and gone after its last.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace fixtures {

class GuiEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "vkr_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { application_.reset(); }

  private:
    std::unique_ptr<QGuiApplication> application_;
};

inline const auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace fixtures
