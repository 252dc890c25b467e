// The real Japanese font (Debian's fonts-noto-cjk, which install-deps brings) for text tests, loaded once
// per suite; without it the tests skip and say so.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frontend/FontLocator.hpp"
#include "frontend/TextLayout.hpp"

namespace frontendtest {

class JapaneseFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts_ = new frontend::FontSet();
        frontend::FontPaths paths = frontend::LocateTextFont("");
        std::string why;
        if (paths.regular.empty() || !fonts_->Load(paths.regular, paths.bold, frontend::kTextFamily, why)) {
            delete fonts_;
            fonts_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    void SetUp() override {
        if (!fonts_) GTEST_SKIP() << "Noto Sans CJK JP is not installed (scripts/install-deps brings fonts-noto-cjk)";
    }
    static frontend::TextLayoutResult Layout(const std::string& text, frontend::TextBox box, float size = 20) {
        frontend::RunStyle style;
        style.size = size;
        return frontend::LayoutText(frontend::ParseRichText(text, style), box, *fonts_);
    }
    static inline frontend::FontSet* fonts_ = nullptr;
};

}  // namespace frontendtest
