/*
 * Loads a one-entity scene, runs one frame and finds the entity.
 */
#include <gtest/gtest.h>

#include "tests/support/Harness.hpp"

TEST(Smoke, LoadsAnEmptyScene) {
    engine::test::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "A"}]})"));
    h.Frame();
    EXPECT_NE(h.Find("A"), nullptr);
}
