// Spawning copies of templates, deferred destruction with emptied handles, and scene switches that keep a
// surviving entity.
#include <gtest/gtest.h>

#include "tests/engine/scene/Recorder.hpp"
#include "tests/support/Harness.hpp"

using scenetest::Recorder;
using scenetest::Trace;

namespace {

// Maker spawns the template in its Start. The copy's recorder turns on its own child Puff, which
// the template leaves inactive, so the scene also tests that "@./Puff" is resolved within the
// copy.
const char* kSpawnScene = R"({
  "templates": {
    "cloud": {"name": "Cloud", "tag": "Fish", "transform": {"scale": [2, 2, 2]},
              "components": [{"type": "Recorder", "fields": {"label": "copy", "activateOnAwake": "@./Puff"}}],
              "children": [{"name": "Puff", "active": false}]}
  },
  "entities": [
    {"name": "Maker", "components": [{"type": "Recorder", "fields": {"label": "maker", "spawnOnStart": "template:cloud"}}]}
  ]
})";

}  // namespace

TEST(Spawn, CopyWakesInsideTheSpawnCallAndStartsNextFrame) {
    Trace().clear();
    engine::test::Harness h(&Recorder::Register);
    ASSERT_TRUE(h.LoadText(kSpawnScene));
    // Loading already ran maker's Awake and OnEnable; this drops them.
    Trace().clear();
    h.Frame();
    // "maker.spawned" is written after Spawn returns, so the copy's two entries ahead of it show
    // they ran inside the call. The copy's Start is absent here and comes a frame later.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"maker.Start", "copy.Awake", "copy.OnEnable", "maker.spawned"}));
    Trace().clear();
    h.Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"copy.Start"}));

    engine::Entity* copy = h.Find("Cloud");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tag(), "Fish");
    EXPECT_EQ(copy->transform().localScale(), engine::Vector3(2, 2, 2));
    // "@./Puff" in the template resolved to the copy's own child, which its Awake activated.
    EXPECT_TRUE(h.Find("Cloud/Puff")->activeInHierarchy());
}

TEST(Spawn, EachCopyIsBuiltAfreshFromTheTemplate) {
    engine::test::Harness h(&Recorder::Register);
    ASSERT_TRUE(h.LoadText(kSpawnScene));
    h.Frame();
    auto& templ = h.scene().templates().at("cloud");
    engine::Entity* second = h.scene().Spawn(templ);
    ASSERT_NE(second, nullptr);
    // Both copies are named "Cloud", so they are told apart by address.
    EXPECT_NE(second, h.Find("Cloud"));
    // Both roots carry the tag and Puff does not, hence 2.
    EXPECT_EQ(h.scene().FindAllWithTag("Fish").size(), 2u);
}

TEST(Destroy, IsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    Trace().clear();
    engine::test::Harness h(&Recorder::Register);
    ASSERT_TRUE(h.LoadText(R"({"entities": [
      {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a"}}],
       "children": [{"name": "B", "components": [{"type": "Recorder", "fields": {"label": "b"}}]}]}]})"));
    h.Frame();
    engine::Entity* a = h.Find("A");
    // Both handles are taken before Destroy, one to the entity and one to a component on its
    // child, to show that destroying the parent empties handles below it as well.
    engine::EntityRef ref(a);
    engine::Ref<Recorder> child(h.Get<Recorder>("A/B"));
    Trace().clear();
    h.scene().Destroy(*a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(a->destroyPending());
    EXPECT_TRUE(Trace().empty());
    h.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(child);
    EXPECT_EQ(h.Find("A"), nullptr);
    // The whole subtree is disabled before anything in it gets OnDestroy, and in both passes the
    // parent comes before the child.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
    // The freed slot is reused by a new entity, and the old handle still reads as empty.
    engine::Entity& fresh = h.scene().CreateEntity("Fresh");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(engine::EntityRef(&fresh));
}

TEST(SceneSwitch, KeepsASurvivingEntityAndReplacesTheRest) {
    Trace().clear();
    engine::test::Harness h(&Recorder::Register);
    ASSERT_TRUE(h.LoadText(R"({"entities": [
      {"name": "Keeper", "components": [{"type": "Recorder", "fields": {"label": "keeper"}}]},
      {"name": "Old", "components": [{"type": "Recorder", "fields": {"label": "old"}}]}]})",
                           "first.json"));
    h.Frame();
    h.scene().MarkSurvivesSceneLoad(*h.Find("Keeper"));
    engine::Ref<Recorder> keeper(h.Get<Recorder>("Keeper"));
    Trace().clear();
    ASSERT_TRUE(h.LoadText(R"({"name": "second", "entities": [
      {"name": "New", "components": [{"type": "Recorder", "fields": {"label": "new"}}]}]})",
                           "second.json"));
    // The switch happens inside LoadText, without a frame: the old entity is torn down before the
    // new one wakes. No "keeper" entry means the survivor was not disabled or woken again.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable"}));
    EXPECT_TRUE(keeper);
    EXPECT_EQ(h.Find("Old"), nullptr);
    EXPECT_EQ(h.runtime().sceneName(), "second");
    Trace().clear();
    h.Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"new.Start"}));  // the keeper does not start again
}

TEST(SceneSwitch, RequestedLoadHappensAtTheEndOfTheFrame) {
    // "next" is a scene name rather than JSON text, so this harness gets a content folder to load
    // it from.
    engine::test::Harness h(&Recorder::Register, {.contentDir = engine::test::FixturePath("engine/scene/fixtures")});
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "Here"}]})"));
    h.Frame();
    h.runtime().RequestLoadScene("next");
    // The request by itself changes nothing; the current scene stays until the coming frame ends.
    EXPECT_NE(h.Find("Here"), nullptr);
    h.Frame();
    EXPECT_EQ(h.Find("Here"), nullptr);
    EXPECT_NE(h.Find("There"), nullptr);
}
