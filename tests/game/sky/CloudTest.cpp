// Clouds: where they appear, how they drift and fade, and how often.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/render/SpriteRenderer.hpp"
#include "game/sky/CloudMake.hpp"
#include "tests/game/sky/SkyFixture.hpp"

using skytest::SceneText;

namespace {

constexpr const char* kFixture = "game/sky/fixtures/sky.json";

// The sky fixture with only the cloud spawner at work (no day end reaches it in these runs).
SceneText Clouds(float lower, float upper) {
    SceneText s(kFixture);
    s.Set("CloudArea", "CloudMake", "minValue", lower).Set("CloudArea", "CloudMake", "maxValue", upper);
    s.Set("Sky", "MatColorController", "coff", 0.0001);  // a sky cycle of 10000 s
    return s;
}

struct Seen {
    double at;
    engine::Vector3 position;
    engine::Vector3 scale;
};

// Runs `frames` frames and notes each cloud where it stood in the frame it appeared.
std::map<std::uint64_t, Seen> WatchClouds(engine::test::Harness& h, int frames) {
    std::map<std::uint64_t, Seen> seen;
    for (int i = 0; i < frames; ++i) {
        h.Frame();
        for (engine::Entity* e : h.scene().AllEntities()) {
            std::uint64_t key = (std::uint64_t{e->id().generation} << 32) | e->id().index;
            if (e->name() == "Cloud" && !seen.count(key))
                seen[key] = {h.now(), e->transform().position(), e->transform().localScale()};
        }
    }
    return seen;
}

}  // namespace

TEST(Clouds, SpawnInsideTheSpawnersSpriteFiveUnitsNearerTheCamera) {
    auto h = skytest::Load(Clouds(0.2f, 0.5f));
    h->Frame();
    EXPECT_TRUE(h->log().Contains("雲発生"));
    auto seen = WatchClouds(*h, 30 * 30);
    ASSERT_GE(seen.size(), 40u);
    float minX = 10, maxX = -10;
    for (const auto& [id, c] : seen) {
        EXPECT_GE(c.position.x, -4.0f);
        EXPECT_LE(c.position.x, 4.0f);
        EXPECT_GE(c.position.y, 4.0f);
        EXPECT_LE(c.position.y, 6.0f);
        EXPECT_FLOAT_EQ(c.position.z, 5.0f);
        EXPECT_GE(c.scale.x, 0.1f);
        EXPECT_LE(c.scale.x, 0.6f);
        EXPECT_EQ(c.scale.x, c.scale.y);
        EXPECT_EQ(c.scale.x, c.scale.z);
        minX = std::min(minX, c.position.x);
        maxX = std::max(maxX, c.position.x);
    }
    // The draws cover the area, not one corner of it.
    EXPECT_LT(minX, -2.0f);
    EXPECT_GT(maxX, 2.0f);
}

TEST(Clouds, ACloudFadesInHoldsFadesOutAndIsGoneAfterItsTime) {
    auto h = skytest::Load(Clouds(1, 1));
    h->RunUntil(1.0);
    engine::Entity* cloud = h->scene().Find("Cloud");
    ASSERT_NE(cloud, nullptr);
    engine::EntityRef ref = cloud;
    auto* sprite = cloud->GetComponent<engine::SpriteRenderer>();
    const double born = h->now() + 1.0 / 30;  // its start step is the next frame
    h->RunUntil(born + 3);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.2f);
    h->RunUntil(born + 7);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.2f);
    h->RunUntil(born + 8.5);
    EXPECT_GT(sprite->alpha(), 0.0f);
    EXPECT_LT(sprite->alpha(), 0.2f);
    h->RunUntil(born + 10 - 1.0 / 30);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->transform().position().x, -3.0f, 0.01f);
    EXPECT_FLOAT_EQ(ref->transform().position().z, 5.0f);
    h->RunUntil(born + 10);
    EXPECT_FALSE(ref);
}

TEST(Clouds, NewBoundsTakeEffectAfterTheWaitAlreadyRunning) {
    auto h = skytest::Load(Clouds(1, 1));
    auto* maker = h->Get<game::CloudMake>("CloudArea");
    std::vector<double> spawns;
    std::size_t clouds = 0;
    auto countClouds = [&] {
        std::size_t n = 0;
        for (engine::Entity* e : h->scene().AllEntities()) n += e->name() == "Cloud";
        return n;
    };
    // A clear day's bounds, written after the first cloud (the wait for the second is already drawn).
    while (h->now() < 2500) {
        h->Frame();
        std::size_t n = countClouds();
        if (n > clouds) spawns.push_back(h->now());
        clouds = n;
        if (spawns.size() == 1 && maker->minValue != 300) {
            maker->minValue = 300;
            maker->maxValue = 600;
        }
    }
    ASSERT_GE(spawns.size(), 5u);
    EXPECT_NEAR(spawns[1] - spawns[0], 1.0, 1e-6);
    for (std::size_t i = 2; i < spawns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(spawns[i] - spawns[i - 1], 300.0 - 1.0 / 30);
        EXPECT_LE(spawns[i] - spawns[i - 1], 600.0 + 1.0 / 30);
    }
}

TEST(Clouds, ACloudWithoutASpriteThatIsRemovedEarlyLeavesNothingBehind) {
    engine::test::Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(R"({"templates": {"cloud": {"name": "Cloud", "components": [
        {"type": "CloudMove", "fields": {"time": 10}}]}}, "entities": []})"));
    h.Frame();
    engine::EntityRef cloud = h.scene().Spawn(h.scene().templates().at("cloud"));
    ASSERT_TRUE(cloud);
    h.Frame(2);  // started: its timer runs
    h.scene().Destroy(*cloud);
    h.Frame();
    ASSERT_FALSE(cloud);
    // Its timer must have gone with it: nothing may run on the removed cloud when its time is up.
    h.Seconds(11);
    EXPECT_EQ(h.scene().Find("Cloud"), nullptr);
}
