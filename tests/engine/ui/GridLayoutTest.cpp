// The grid that places run-time spawned slots: cells left to right, top to bottom, inactive ones skipped.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.hpp"
#include "tests/support/Harness.hpp"

namespace engine::test {
namespace {

TEST(GridLayout, PlacesActiveChildrenInRowsFromTheTopLeft) {
    Harness h;
    // A 600 x 400 page in the middle of the screen (x 240..840, y 760..1160); cells of 200 x 100 with
    // 20 px between them and 10 px of padding: two columns fit.
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Page", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [600, 400]}},
                                      {"type": "GridLayout", "fields": {"cellSize": [200, 100], "spacing": [20, 20], "padding": [10, 10]}}],
       "children": [
        {"name": "Item0", "components": [{"type": "RectTransform"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}]},
        {"name": "Item1", "components": [{"type": "RectTransform", "fields": {"pivot": [0, 0]}}]},
        {"name": "Item2", "components": [{"type": "RectTransform"}]}]}]}]})"));
    h.Frame();
    struct Case {
        const char* path;
        float x, y;
    };
    const Case cases[] = {{"UI/Page/Item0", 250, 1050}, {"UI/Page/Item1", 470, 1050}, {"UI/Page/Item2", 250, 930}};
    for (const Case& c : cases) {
        Rect r = h.Get<RectTransform>(c.path)->ScreenRect();
        EXPECT_NEAR(r.x, c.x, 1e-3) << c.path;
        EXPECT_NEAR(r.y, c.y, 1e-3) << c.path;
        EXPECT_NEAR(r.width, 200, 1e-3) << c.path;
        EXPECT_NEAR(r.height, 100, 1e-3) << c.path;
    }
}

}  // namespace
}  // namespace engine::test
