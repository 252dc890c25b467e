// A fish's own swim: the wait, the swim in to where the destination was, the linger, the swim off into
// the fixed region, and the stop when it is being caught.
#include <gtest/gtest.h>

#include <vector>

#include "engine/reflect/TypeRegistry.hpp"
#include "game/activities/Fish.hpp"
#include "game/activities/IMove.hpp"
#include "tests/game/activities/ActivityFixture.hpp"

using engine::test::Harness;

namespace {

// Where each fish was when its entity went away.
struct DeathProbe : engine::Component {
    static inline std::vector<engine::Vector3> lastPositions;
    void OnDestroy() override { lastPositions.push_back(transform().position()); }
};

void Register(engine::TypeRegistry& registry) {
    game::RegisterAllTypes(registry);
    registry.Add<DeathProbe>("DeathProbe");
}

// A fish template with the given waits; the destination sits at (4, 1, 0), the spawn point at the origin.
std::string PondScene(float wait, float linger) {
    return fmt::format(R"({{
      "templates": {{"fish": {{"name": "Fish", "tag": "Fish", "components": [
        {{"type": "Fish", "fields": {{"minValue": {0}, "maxValue": {0}, "RminValue": {1}, "RmaxValue": {1}}}}},
        {{"type": "DeathProbe"}}]}}}},
      "entities": [{{"name": "Target", "transform": {{"position": [4, 1, 0]}}}}]}})",
                       wait, linger);
}

struct FishInPond {
    Harness h{Register};
    engine::Entity* fish = nullptr;
    engine::EntityRef ref;

    FishInPond(float wait, float linger) {
        DeathProbe::lastPositions.clear();
        EXPECT_TRUE(h.LoadText(PondScene(wait, linger)));
        h.Frame();
        fish = h.scene().Spawn(h.scene().templates().at("fish"));
        fish->GetComponent<game::IMove>()->SetTarget(h.Find("Target")->transform());
        ref = fish->ref();
    }
    engine::Vector3 Position() { return fish->transform().position(); }
};

void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(Fish, WithNoWaitItTurnsAndSwimsFromItsFirstFrame) {
    FishInPond pond(0, 1);
    pond.h.Frame();  // Start: the swim begins at elapsed 0
    ExpectNear(pond.Position(), {0, 0, 0});
    pond.h.Frame();
    engine::Vector3 p = pond.Position();
    EXPECT_GT(p.x, 0);
    EXPECT_GT(p.y, 0);
    // Turning towards (4, 1, 0): its forward has begun to swing away from +z towards +x.
    EXPECT_GT(pond.fish->transform().forward().x, 0);
}

TEST(Fish, WaitsThenSwimsToWhereTheDestinationWasAtStartAndLingers) {
    FishInPond pond(1, 2);
    pond.h.Frame();
    double started = pond.h.now();
    pond.h.Find("Target")->transform().SetPosition({-50, -50, -50});  // moving it later changes nothing
    pond.h.RunUntil(started + 1);
    ExpectNear(pond.Position(), {0, 0, 0});
    // The swim in takes 2 to 5 s; the linger wobbles by at most 0.01 in y.
    pond.h.RunUntil(started + 1 + 5 + 0.5);
    ExpectNear(pond.Position(), {4, 1, 0}, 0.011f);
    EXPECT_TRUE(pond.ref);
}

TEST(Fish, SwimsOffIntoTheFixedWorldRegionAndDestroysItself) {
    for (int seed = 0; seed < 5; ++seed) {
        FishInPond pond(0, 0);
        pond.h.runtime().random().Seed(static_cast<std::uint64_t>(seed));
        // At most 5 s in, no linger, 5 s away.
        pond.h.Seconds(10.5);
        EXPECT_FALSE(pond.ref);
        ASSERT_EQ(DeathProbe::lastPositions.size(), 1u);
        engine::Vector3 p = DeathProbe::lastPositions[0];
        EXPECT_GE(p.x, -20);
        EXPECT_LE(p.x, -15);
        EXPECT_GE(p.y, 2);
        EXPECT_LE(p.y, 2.5f);
        EXPECT_GE(p.z, 2.5f);
        EXPECT_LE(p.z, 3.5f);
    }
}

// The catch retags the fish before the frame's updates; the fish must not move in that frame's tween step.
TEST(Fish, StopsInTheFrameItsTagBecomesGetFish) {
    FishInPond pond(0, 1);
    pond.h.Seconds(1);
    engine::Vector3 before = pond.Position();
    pond.fish->SetTag("getFish");
    pond.h.Frame();
    ExpectNear(pond.Position(), before, 0);
    pond.h.Seconds(12);
    ExpectNear(pond.Position(), before, 0);
    EXPECT_TRUE(pond.ref);  // it no longer reaches its own end; the catch destroys it
}
