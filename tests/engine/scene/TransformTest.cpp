// World placement through parents: what a child shows in the world, and world setters that respect the
// parent.
#include <gtest/gtest.h>

#include "tests/support/Harness.hpp"

namespace {

// Compares component by component with a tolerance, since rotations leave small float errors that
// an exact comparison would trip over.
void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, ChildFollowsParentPositionRotationAndScale) {
    engine::test::Harness h;
    auto& parent = h.scene().CreateEntity("P");
    auto& child = h.scene().CreateEntity("C", &parent);
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});  // +z turns to +x
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    // Scale, then turn, then move: (0,0,1) doubles to (0,0,2), turns to (2,0,0) and is shifted by
    // 10 to (12,0,0).
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});

    child.transform().SetPosition({10, 4, 0});
    // The world setter undoes the parent: (10,4,0) minus (10,0,0) is (0,4,0), the turn about y
    // leaves that alone, and halving gives (0,2,0).
    ExpectNear(child.transform().localPosition(), {0, 2, 0});
    ExpectNear(child.transform().position(), {10, 4, 0});

    child.SetParent(nullptr);  // keeps its world placement
    ExpectNear(child.transform().localPosition(), {10, 4, 0});
    // As a root, its local scale has to take over the parent's 2.
    ExpectNear(child.transform().localScale(), {2, 2, 2});
}

TEST(Transform, WorldValuesReadBeforeAChangeAboveFollowIt) {
    // Each change is made after the grandchild's world values were read, so that stale ones would show.
    struct Case {
        const char* what;
        void (*change)(engine::Entity& top, engine::Entity& middle, engine::Entity& other);
        // World position and scale expected of the leaf after the change.
        engine::Vector3 position, scale;
    } cases[] = {
        {"the top moves", [](auto& top, auto&, auto&) { top.transform().SetLocalPosition({1, 2, 3}); },
         {1, 2, 4}, {1, 1, 1}},
        {"the top turns", [](auto& top, auto&, auto&) { top.transform().SetLocalEulerAngles({0, 90, 0}); },
         {1, 0, 0}, {1, 1, 1}},
        {"the middle grows", [](auto&, auto& middle, auto&) { middle.transform().SetLocalScale({3, 3, 3}); },
         {0, 0, 3}, {3, 3, 3}},
        {"the middle is placed in the world",
         [](auto&, auto& middle, auto&) { middle.transform().SetPosition({0, 5, 0}); }, {0, 5, 1}, {1, 1, 1}},
        {"the middle moves under another parent",
         [](auto&, auto& middle, auto& other) { middle.SetParent(&other, false); }, {7, 0, 2}, {2, 2, 2}},
        {"the middle becomes a root", [](auto&, auto& middle, auto&) { middle.SetParent(nullptr, false); },
         {0, 0, 1}, {1, 1, 1}},
    };
    // Before a change the leaf sits at (0,0,1) with scale 1. Under Other, for example, it becomes
    // 2 * (0,0,1) + (7,0,0) = (7,0,2). The false given to SetParent keeps middle's local values
    // instead of its world placement.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::test::Harness h;
        auto& top = h.scene().CreateEntity("Top");
        auto& other = h.scene().CreateEntity("Other");
        other.transform().SetLocalPosition({7, 0, 0});
        other.transform().SetLocalScale({2, 2, 2});
        auto& middle = h.scene().CreateEntity("Middle", &top);
        auto& leaf = h.scene().CreateEntity("Leaf", &middle);
        leaf.transform().SetLocalPosition({0, 0, 1});
        ExpectNear(leaf.transform().lossyScale(), {1, 1, 1});
        // Looks idle, but removing it would leave the position unread before the change, and a
        // stale one could slip through.
        leaf.transform().position();
        c.change(top, middle, other);
        ExpectNear(leaf.transform().position(), c.position);
        ExpectNear(leaf.transform().lossyScale(), c.scale);
    }
}

TEST(Transform, EulerAnglesRoundTripAndLookAtFacesThePoint) {
    engine::test::Harness h;
    auto& e = h.scene().CreateEntity("E");
    // The angles come back in the range given, 300 and 270 rather than -60 and -90. The tolerance
    // is wider here because these are degrees, far larger numbers than the positions above.
    for (engine::Vector3 angles : {engine::Vector3{30, 45, 10}, engine::Vector3{300, 30, 0}, engine::Vector3{0, 270, 0}}) {
        e.transform().SetEulerAngles(angles);
        ExpectNear(e.transform().eulerAngles(), angles, 1e-2f);
    }
    e.transform().SetPosition({1, 1, 1});
    // LookAt takes a point, not a direction: from (1,1,1) to (1,1,5) is +z, and to (4,1,1) is +x.
    e.transform().LookAt({1, 1, 5});
    ExpectNear(e.transform().forward(), {0, 0, 1});
    e.transform().LookAt({4, 1, 1});
    ExpectNear(e.transform().forward(), {1, 0, 0});
}

TEST(SceneQueries, FindByNamePathAndTag) {
    engine::test::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"entities": [
      {"name": "UI", "children": [{"name": "Information", "children": [{"name": "Text"}]},
                                  {"name": "Hidden", "active": false, "tag": "Fish"}]},
      {"name": "Sea", "tag": "Fish"}]})"));
    engine::Scene& s = h.scene();
    EXPECT_EQ(s.Find("Text"), h.Find("UI/Information/Text"));
    // The path starts below the entity it is called on, so "UI" is left out.
    EXPECT_EQ(h.Find("UI")->Find("Information/Text"), h.Find("UI/Information/Text"));
    EXPECT_EQ(s.Find("Hidden"), nullptr);        // by name: active entities only
    EXPECT_NE(h.Find("UI/Hidden"), nullptr);     // by path: inactive ones too
    // Sea and Hidden both carry the tag, but Hidden is inactive and isn't counted.
    EXPECT_EQ(s.FindAllWithTag("Fish").size(), 1u);
    // The topmost ancestor, not the direct parent Information.
    EXPECT_EQ(h.Find("UI/Information/Text")->root(), h.Find("UI"));
    EXPECT_EQ(h.Find("UI/Information/Text")->Path(), "UI/Information/Text");
}
