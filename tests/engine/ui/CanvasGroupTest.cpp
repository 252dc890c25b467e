// Canvas groups as the drawing and the raycast see them: the groups on and above a graphic (above its
// canvas too) multiply their alphas and gate hits, a group that ignores its parents ends the walk, and
// changes to a group's fields or enabled flag show in the next frame's list without a change of the
// scene's structure.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/engine/ui/UiProbe.hpp"

namespace engine::test {
namespace {

constexpr const char* kScene = R"({"entities": [
  {"name": "Outer", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}}], "children": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Plain", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [1080, 1920]}}, {"type": "Image"}]},
      {"name": "Faded", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
                                        {"type": "CanvasGroup", "fields": {"alpha": 0.5}}, {"type": "Image"}]},
      {"name": "Alone", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 300]}},
                                        {"type": "CanvasGroup", "fields": {"alpha": 0.8, "ignoreParentGroups": true}}],
       "children": [{"name": "Inside", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}},
                                                       {"type": "Image", "fields": {"color": [1, 1, 1, 0.5]}}]}]}]}]}]})";

// Each drawn graphic's alpha by its entity's name, checked against the walk over every component.
std::map<std::string, float> DrawnAlphas(const UiSystem& ui) {
    std::map<std::string, float> out;
    for (const UiDrawItem& item : ui.DrawList()) {
        const Graphic& g = *item.graphic;
        EXPECT_EQ(item.color.a, g.color.a * CombinedGroupState(g.entity()).alpha) << g.entity().name();
        out[g.entity().name()] = item.color.a;
    }
    return out;
}

}  // namespace

TEST(CanvasGroups, MultiplyFromAboveTheCanvasEndAtAGroupThatIgnoresItsParentsAndFollowTheirFields) {
    Harness h{UiProbe::Register};
    ASSERT_TRUE(h.LoadText(kScene));
    h.Frame();
    UiSystem& ui = h.runtime().system<UiSystem>();
    using Alphas = std::map<std::string, float>;
    EXPECT_EQ(DrawnAlphas(ui), (Alphas{{"Plain", 0.5f}, {"Faded", 0.25f}, {"Inside", 0.4f}}));

    CanvasGroup& outer = *h.Get<CanvasGroup>("Outer");
    CanvasGroup& alone = *h.Get<CanvasGroup>("Outer/Canvas/Alone");
    outer.alpha = 0.25f;
    alone.ignoreParentGroups = false;
    h.Frame();
    EXPECT_EQ(DrawnAlphas(ui), (Alphas{{"Plain", 0.25f}, {"Faded", 0.125f}, {"Inside", 0.1f}}));

    outer.SetEnabled(false);
    h.Frame();
    EXPECT_EQ(DrawnAlphas(ui), (Alphas{{"Plain", 1.0f}, {"Faded", 0.5f}, {"Inside", 0.4f}}));

    // A group above the canvas that lets hits through lets them through for everything under it.
    outer.SetEnabled(true);
    Vector2 middle{540, 960};
    h.Frame();
    ASSERT_NE(ui.RaycastTopmost(middle), nullptr);
    outer.blocksRaycasts = false;
    EXPECT_EQ(ui.RaycastTopmost(middle), nullptr);
}

}  // namespace engine::test
