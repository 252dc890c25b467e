// Sea life and waves as a player sees them: the fish and the school on their 30 s loops, fish released
// every 3 s inside the spawn area, and waves that bob 0.05 up and down in step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "game/activities/IMove.hpp"
#include "tests/game/exploration/ExplorationFixture.hpp"

using engine::test::Harness;
using engine::Vector3;
using explorationtest::Fixture;

namespace {

// A movable template that only remembers where it was sent, and when.
class TargetRecorder : public engine::Component, public game::IMove {
public:
    engine::Ref<engine::Transform> target;
    // Stays -1 until a target arrives, a value the clock never gives.
    double sentAt = -1;
    void SetTarget(engine::Transform& newTarget) override {
        target = &newTarget;
        sentAt = runtime().time().time;
    }
};

void Register(engine::TypeRegistry& r) {
    game::RegisterAllTypes(r);
    // Scene text can name a component only by a registered type, so the recorder is added next to
    // the game's own types before a scene is loaded.
    r.Add<TargetRecorder>("TargetRecorder");
}

class Sea : public ::testing::Test {
protected:
    void SetUp() override {
        // Added before the scene is loaded so that the sprite exists when the scene is built. The
        // spawn checks expect this 300 x 200 sprite to span 3 by 2 units.
        h.runtime().resources().Add("sprite", "spawnarea", std::make_shared<engine::Sprite>("spawnarea", 300, 200));
        ASSERT_TRUE(h.LoadText(Fixture("sea.json"), "sea.json"));
    }
    // Collects the fish anew on each call, so take a fresh list after running the clock. The spawn
    // test relies on the list being in order of release.
    std::vector<engine::Entity*> Fish() {
        std::vector<engine::Entity*> out;
        for (engine::Entity* e : h.scene().AllEntities())
            if (e->name() == "SeaFish") out.push_back(e);
        return out;
    }
    Harness h{Register};
};

TEST_F(Sea, SpawnerReleasesAFishEveryThreeSecondsFromThreeOnInsideItsArea) {
    h.Frame();
    EXPECT_TRUE(h.log().Contains("魚発生"));
    // One frame short of 3 s, so together with the check at 3 this pins the release to a single
    // frame.
    h.RunUntil(3 - 1.0 / 30);
    EXPECT_TRUE(Fish().empty()) << "the first fish comes after the first wait";
    h.RunUntil(3);
    ASSERT_EQ(Fish().size(), 1u);
    h.RunUntil(6 - 1.0 / 30);
    EXPECT_EQ(Fish().size(), 1u);
    h.RunUntil(30);
    auto fish = Fish();
    ASSERT_EQ(fish.size(), 10u) << "at 3, 6, ... 30 s";
    float widest = 0;
    for (std::size_t i = 0; i < fish.size(); ++i) {
        SCOPED_TRACE(i);
        // The spawner stands at x = 10, y = 2, z = 8. Keeping the largest distance from x = 10
        // catches a spawner that drops every fish at its centre, which the range checks below
        // would let pass.
        widest = std::max(widest, std::fabs(fish[i]->transform().position().x - 10));
        auto* recorder = fish[i]->GetComponent<TargetRecorder>();
        EXPECT_EQ(recorder->target.get(), &h.Find("Reef")->transform());
        // The index gives the release time: fish 0 at 3 s, fish 9 at 30 s.
        EXPECT_NEAR(recorder->sentAt, 3.0 * static_cast<double>(i + 1), 1e-6);
        Vector3 p = fish[i]->transform().position();
        EXPECT_LE(std::fabs(p.x - 10), 1.5f) << "within the 3 unit width around the spawner";
        EXPECT_LE(std::fabs(p.y - 2), 1.0f) << "within the 2 unit height";
        EXPECT_FLOAT_EQ(p.z, 8 - 5) << "5 units along -z";
        Vector3 s = fish[i]->transform().localScale();
        EXPECT_GE(s.x, 0.06f);
        EXPECT_LE(s.x, 0.12f);
        // One random factor scales all three axes, so a fish changes size but not shape.
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.x, s.z);
    }
    EXPECT_GT(widest, 0.5f) << "the points are spread over the area";
}

TEST_F(Sea, WavesRiseFiveHundredthsInHalfASecondAndSinkBackInStep) {
    h.Frame();
    struct Check {
        double time;
        float height;
    };
    // The height runs in straight lines at 0.1 per second: 0.2 s gives 0.02, the top is 0.05 at
    // 0.5 s, 0.8 s is 0.05 - 0.3 x 0.1 = 0.02, and at 1 s the next rise begins. The waves start at
    // 1 and 2, and equal offsets show them in step.
    for (Check c : {Check{0.2, 0.02f}, Check{0.5, 0.05f}, Check{0.8, 0.02f}, Check{1.0, 0}, Check{1.5, 0.05f}}) {
        h.RunUntil(c.time);
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(h.Find("Wave1")->transform().position().y, 1 + c.height, 1e-5);
        EXPECT_NEAR(h.Find("Wave2")->transform().position().y, 2 + c.height, 1e-5);
    }
    // The 7 must be overwritten on the next frame; a wave that added its offset to the current
    // height would stay up there.
    h.Find("Wave1")->transform().SetPosition({3, 7, 4});
    h.Frame();
    Vector3 p = h.Find("Wave1")->transform().position();
    EXPECT_EQ(p.x, 3) << "x and z are left to whatever else moves the wave";
    EXPECT_EQ(p.z, 4);
    EXPECT_LT(p.y, 1.06f) << "the height always comes from the start height";
}

// The closest the swimmer came to each waypoint, sampled every frame of one loop.
std::vector<float> ClosestApproaches(Harness& h, const char* path, const std::vector<Vector3>& waypoints) {
    // Seeded far above any distance in the scene, so the first sample replaces it.
    std::vector<float> closest(waypoints.size(), 1e9f);
    // 900 frames of 1/30 s are the 30 s of one loop.
    for (int frame = 0; frame < 900; ++frame) {
        h.Frame();
        Vector3 p = h.Find(path)->transform().localPosition();
        for (std::size_t i = 0; i < waypoints.size(); ++i) closest[i] = std::min(closest[i], engine::Distance(p, waypoints[i]));
    }
    return closest;
}

TEST_F(Sea, FishAndSchoolSwimTheirLoopsInThirtySecondsEachLoopBackAtTheStart) {
    const Vector3 fishStart{-2, 0, 1}, schoolStart{0, 0, 3};
    auto fish = ClosestApproaches(h, "Sea/Fish", {{1.5f, -0.8f, 0}, {4, -0.8f, 0}, {4, -0.8f, 4}, {-4, -0.8f, 4}});
    for (float d : fish) EXPECT_LT(d, 0.05f) << "the loop passes every waypoint, in the parent's space";
    // The sampling has used up about one loop already; this puts the clock at 30 s before
    // positions are compared.
    h.RunUntil(30);
    EXPECT_LT(engine::Distance(h.Find("Sea/Fish")->transform().localPosition(), fishStart), 1e-3);
    EXPECT_LT(engine::Distance(h.Find("Sea/School")->transform().localPosition(), schoolStart), 1e-3);
    // Half a loop on, the fish must be well away from its start. Without this, a fish that stopped
    // after one loop would pass the check at 60 s.
    h.RunUntil(45);
    EXPECT_GT(engine::Distance(h.Find("Sea/Fish")->transform().localPosition(), fishStart), 1) << "and goes round again";
    h.RunUntil(60);
    EXPECT_LT(engine::Distance(h.Find("Sea/Fish")->transform().localPosition(), fishStart), 1e-3);
    // Looking ahead along the path: the fish faces where it is going.
    Vector3 before = h.Find("Sea/Fish")->transform().localPosition();
    h.Frame();
    Vector3 step = h.Find("Sea/Fish")->transform().localPosition() - before;
    // A dot product of 0.7 allows about 45 degrees between facing and moving, since the fish looks
    // at a point ahead on a curved path, not along its last step.
    EXPECT_GT(engine::Dot(h.Find("Sea/Fish")->transform().forward(), step.Normalized()), 0.7f);
}

}  // namespace
