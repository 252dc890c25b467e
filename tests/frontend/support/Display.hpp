// A display for tests that open a real window: the one in $DISPLAY if there is one, else a private Xvfb
// started for the test program (and stopped when it exits). Tests call NeedDisplay() and skip, with the
// reason, only when neither can be had.
#pragma once

#include <string>

namespace frontend::test {

// True when $DISPLAY names a usable X server (possibly one started now); `whyNot` says what is missing.
bool EnsureDisplay(std::string& whyNot);

}  // namespace frontend::test

#define NEED_DISPLAY()                                                                   \
    do {                                                                                 \
        std::string whyNoDisplay_;                                                       \
        if (!frontend::test::EnsureDisplay(whyNoDisplay_)) GTEST_SKIP() << whyNoDisplay_; \
    } while (0)
