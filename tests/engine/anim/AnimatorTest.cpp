// Animation controllers as the game uses them: events that call operations by name at a time in a clip,
// transitions on parameters and exit times, and the sprite frames a state shows.
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "tests/support/Harness.hpp"

using engine::Animator;
using engine::test::Harness;

namespace {

// Stands in for the avatar's expression component: records when the clip's events reach it, and plays
// a state in the Update of a chosen frame, as game code does.
class Avatar : public engine::Component {
public:
    // The event's name and the runtime clock at the call, in the order the calls came.
    std::vector<std::pair<std::string, double>> calls;
    std::string playState;
    float playAt = -1;

    void NoTouch() { calls.emplace_back("NoTouch", runtime().time().time); }
    void CanTouch() { calls.emplace_back("CanTouch", runtime().time().time); }
    // A negative `playAt` means nothing is waiting to be played. The margin of 1e-6 lets a frame
    // count as on time when its summed clock falls a hair short of `playAt`. Setting it back to -1
    // makes the play happen once; otherwise the state would be played again in every later frame.
    void Update() override {
        if (playAt >= 0 && runtime().time().time + 1e-6 >= playAt) {
            entity().GetComponent<Animator>()->Play(playState);
            playAt = -1;
        }
    }
};

void RegisterAvatar(engine::TypeRegistry& r) {
    r.Add<Avatar>("Avatar")
        .Field("playState", &Avatar::playState)
        .Field("playAt", &Avatar::playAt)
        .Op("NoTouch", &Avatar::NoTouch)
        .Op("CanTouch", &Avatar::CanTouch);
}

// The tests below count on these numbers. The events of "drink" stand out of time order on purpose
// of the test data: 0.5 comes before 0, yet the one at 0 must fire first. The two frames of "idle"
// at 2 a second take 1 s, half the state's length of 2 s, so they repeat within one pass. "drink"
// leaves by exit time alone, while the other transitions wait for a bool.
const char* kController = R"({
  "parameters": {"isSitting": {"type": "bool"}, "isWalking": {"type": "bool"},
                 "X": {"type": "float"}, "Y": {"type": "float"}},
  "defaultState": "idle",
  "states": {
    "idle": {"length": 2, "frames": {"fps": 2, "sprites": ["idle_0", "idle_1"]}},
    "sit": {"length": 1},
    "drink": {"length": 1, "loop": false,
              "events": [{"time": 0.5, "call": "CanTouch"}, {"time": 0, "call": "NoTouch"}]},
    "walk": {"length": 1, "frames": {"fps": 4, "directions": {
      "up": ["up_0", "up_1"], "down": ["down_0", "down_1"], "left": ["left_0", "left_1"], "right": ["right_0", "right_1"]}}},
    "tick": {"length": 0.5, "events": [{"time": 0.25, "call": "NoTouch"}]}
  },
  "transitions": [
    {"from": "any", "to": "walk", "conditions": [{"parameter": "isWalking", "is": true}]},
    {"from": "walk", "to": "idle", "conditions": [{"parameter": "isWalking", "is": false}]},
    {"from": "idle", "to": "sit", "conditions": [{"parameter": "isSitting", "is": true}]},
    {"from": "sit", "to": "idle", "conditions": [{"parameter": "isSitting", "is": false}]},
    {"from": "drink", "to": "idle", "exitTime": 1}
  ]})";

// Builds a scene with one entity that carries both the Animator and the Avatar, since the Avatar
// looks up its Animator on its own entity. The controller goes in as an inline asset. Both
// arguments are pasted in unchanged, so each must be a complete JSON value; the default "{}"
// leaves the Avatar with nothing to play.
std::string AvatarScene(std::string_view controller, std::string_view avatarFields = "{}") {
    return std::string(R"({"assets": {"controller:avatar": )") + std::string(controller) + R"(},
        "entities": [{"name": "Visual", "components": [
          {"type": "Animator", "fields": {"controller": "controller:avatar"}},
          {"type": "Avatar", "fields": )" + std::string(avatarFields) + "}]}]}";
}

// The clip starts at 1 s, so its events are due at 1.0 and 1.5 s and its exit at 2.0 s. Frames are
// 1/30 s apart, and each check is made one frame before the due time and again in the due frame,
// which catches an event that is early as well as one that is late.
TEST(Animator, AnEventFiresInTheFrameItsTimeIsReached) {
    Harness h(RegisterAvatar);
    ASSERT_TRUE(h.LoadText(AvatarScene(kController, R"({"playState": "drink", "playAt": 1})")));
    auto& avatar = *h.Get<Avatar>("Visual");
    auto& animator = *h.Get<Animator>("Visual");
    h.RunUntil(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "drink");
    ASSERT_EQ(avatar.calls.size(), 1u) << "the event at 0 fires in the frame the state is played";
    EXPECT_EQ(avatar.calls[0].first, "NoTouch");
    EXPECT_NEAR(avatar.calls[0].second, 1.0, 1e-9);
    h.RunUntil(1.5 - 1.0 / 30);
    EXPECT_EQ(avatar.calls.size(), 1u);
    h.Frame();
    ASSERT_EQ(avatar.calls.size(), 2u);
    EXPECT_EQ(avatar.calls[1].first, "CanTouch");
    EXPECT_NEAR(avatar.calls[1].second, 1.5, 1e-9);
    h.RunUntil(2 - 1.0 / 30);
    EXPECT_TRUE(animator.IsInState("drink"));
    h.Frame();
    EXPECT_TRUE(animator.IsInState("idle")) << "the exit time of 1 clip length has passed";
    // One more second would cover another full pass of the clip, time enough for both events to
    // fire again if it looped.
    h.Seconds(1);
    EXPECT_EQ(avatar.calls.size(), 2u) << "a clip that does not loop fires its events once";
}

TEST(Animator, ALoopingStateFiresItsEventsOnEveryPass) {
    Harness h(RegisterAvatar);
    ASSERT_TRUE(h.LoadText(AvatarScene(kController, R"({"playState": "tick", "playAt": 0})")));
    // The clip is 0.5 s long with its event at 0.25 s, so the fourth event would be due at 1.75 s.
    // Stopping at 1.6 s leaves exactly three.
    h.RunUntil(1.6);
    auto& calls = h.Get<Avatar>("Visual")->calls;
    // 0.25, 0.75 and 1.25 s fall between frames: each fires in the first frame after.
    ASSERT_EQ(calls.size(), 3u);
    // At 30 frames a second 0.25 s is frame 7.5, so the event waits for frame 8, at about 0.267 s.
    // The next ones, at frames 22.5 and 37.5, wait for 23 and 38. The delay does not add up from
    // pass to pass.
    EXPECT_NEAR(calls[0].second, 8.0 / 30, 1e-6);
    EXPECT_NEAR(calls[1].second, 23.0 / 30, 1e-6);
    EXPECT_NEAR(calls[2].second, 38.0 / 30, 1e-6);
}

TEST(Animator, ATransitionIsTakenWhenItsParameterChanges) {
    Harness h(RegisterAvatar);
    ASSERT_TRUE(h.LoadText(AvatarScene(kController)));
    auto& animator = *h.Get<Animator>("Visual");
    h.Frame(3);
    EXPECT_EQ(animator.GetCurrentStateName(), "idle");
    animator.SetBool("isSitting", true);
    EXPECT_EQ(animator.GetCurrentStateName(), "idle") << "transitions are taken in the animator step, not at once";
    h.Frame();
    EXPECT_EQ(animator.GetCurrentStateName(), "sit");
    // isSitting stays true from here on, which matters once the walk ends.
    animator.SetBool("isWalking", true);
    h.Frame();
    EXPECT_EQ(animator.GetCurrentStateName(), "walk") << "from any state";
    h.Frame(2);
    EXPECT_EQ(animator.GetCurrentStateName(), "walk") << "an any-state transition does not restart its own target";
    // The way back to "sit" takes two frames: the first step goes from "walk" to "idle" and stops
    // there, though the condition from "idle" to "sit" already holds. A step takes one transition,
    // not a chain of them.
    animator.SetBool("isWalking", false);
    h.Frame();
    EXPECT_EQ(animator.GetCurrentStateName(), "idle");
    h.Frame();
    EXPECT_EQ(animator.GetCurrentStateName(), "sit") << "isSitting is still true";

    // Set twice, but the log must hold the message once, so a call repeated in each frame does not
    // flood it. Reading an unknown bool gives false, and playing an unknown state leaves the
    // current one running.
    animator.SetBool("isSleeping", true);
    animator.SetBool("isSleeping", true);
    EXPECT_FALSE(animator.GetBool("isSleeping"));
    animator.Play("nap");
    EXPECT_EQ(animator.GetCurrentStateName(), "sit");
    EXPECT_EQ(h.log().Count("anim: controller:avatar on 'Visual' has no parameter 'isSleeping'; ignored"), 1);
    EXPECT_EQ(h.log().Count("anim: controller:avatar on 'Visual' has no state 'nap'; not played"), 1);
}

TEST(Animator, ParametersSetWhileItsEntityHasNeverBeenActiveKeepTheirValues) {
    Harness h(RegisterAvatar);
    std::string scene = AvatarScene(kController);
    // The 16 characters replaced are exactly `"name": "Visual"`; the length must change with the
    // name, or the scene is no longer valid JSON.
    scene.replace(scene.find(R"("name": "Visual")"), 16, R"("name": "Visual", "active": false)");
    ASSERT_TRUE(h.LoadText(scene));
    auto& animator = *h.Get<Animator>("Visual");
    h.Frame();
    // The entity was loaded inactive, so the animator has not taken a step yet. The values must be
    // held from now on and must not be reset to defaults when the entity is first activated.
    animator.SetBool("isWalking", true);
    animator.SetFloat("X", -0.1f);
    EXPECT_TRUE(animator.GetBool("isWalking"));
    h.Find("Visual")->SetActive(true);
    h.Frame();
    EXPECT_FLOAT_EQ(animator.GetFloat("X"), -0.1f);
    EXPECT_EQ(animator.GetCurrentStateName(), "walk") << "the value set while hidden drives the first step";
}

TEST(Animator, ShowsTheSpriteFramesOfItsStateAndFacing) {
    Harness h(RegisterAvatar);
    ASSERT_TRUE(h.LoadText(AvatarScene(kController)));
    auto& animator = *h.Get<Animator>("Visual");
    h.Frame();
    EXPECT_EQ(animator.currentSprite(), "idle_0");
    // At 2 frames a second each sprite stands for 0.5 s, so the second one shows from 0.5 s and
    // the first again from 1 s.
    h.RunUntil(0.5);
    EXPECT_EQ(animator.currentSprite(), "idle_1");
    h.RunUntil(1);
    EXPECT_EQ(animator.currentSprite(), "idle_0") << "idle loops its two frames";

    // The axis with the larger absolute value picks the facing: (-1, 0.5) is left because 1 is
    // above 0.5, and (0.2, 0.9) is up. Positive Y is up and positive X is right. With both at zero
    // the facing is down.
    struct Case {
        float x, y;
        const char* sprite;
    } cases[] = {{1, 0, "right_0"}, {-1, 0.5f, "left_0"}, {0.2f, 0.9f, "up_0"}, {0, -1, "down_0"}, {0, 0, "down_0"}};
    for (const auto& c : cases) {
        animator.SetFloat("X", c.x);
        animator.SetFloat("Y", c.y);
        animator.SetBool("isWalking", true);
        animator.Play("walk");
        h.Frame();
        EXPECT_EQ(animator.currentSprite(), c.sprite) << c.x << ", " << c.y;
    }
    // The last case left X and Y at zero, so the facing is still down. At 4 frames a second a
    // sprite lasts 0.25 s, which brings the second one.
    h.Seconds(0.25);
    EXPECT_EQ(animator.currentSprite(), "down_1") << "4 frames a second";
    // "sit" is the name of a state, and parameters are looked up apart from states, so the call
    // cannot start it.
    animator.SetBool("sit", true);  // not a parameter: no change
    EXPECT_EQ(animator.GetCurrentStateName(), "walk");
}

// Each controller has one fault, and `place` gives the JSON path to it followed by the start of
// the message. The paths run through /assets/controller:avatar because the controller is written
// inside the scene.
TEST(Animator, ABrokenControllerFailsTheSceneWithItsPlace) {
    struct Case {
        const char* controller;
        const char* place;
    } cases[] = {
        {R"({"states": {"idle": {}}, "transitions": [{"from": "idle", "to": "sitt", "exitTime": 1}]})",
         "/assets/controller:avatar/transitions/0/to: no state named 'sitt'"},
        {R"({"states": {"idle": {}}, "transitions": [{"from": "any", "to": "idle"}]})",
         "/assets/controller:avatar/transitions/0: a transition needs conditions, an exit time or both"},
        {R"({"parameters": {"X": {"type": "float"}}, "states": {"idle": {}},
             "transitions": [{"from": "idle", "to": "idle", "conditions": [{"parameter": "X", "is": true}]}]})",
         "/assets/controller:avatar/transitions/0/conditions/0: a float parameter is tested with \"greater\" or \"less\""},
        {R"({"states": {"drink": {"length": 1, "events": [{"time": 1.5, "call": "CanTouch"}]}}})",
         "/assets/controller:avatar/states/drink/events/0/time: the event lies after the end of the clip (1 s)"},
        {R"({"states": {"walk": {"frames": {"fps": 0, "sprites": ["a"]}}}})",
         "/assets/controller:avatar/states/walk/frames/fps: expected a number above 0"},
        {R"({"states": {"walk": {"frames": {"fps": 4, "directions": {"up": ["a"]}}}}})",
         "/assets/controller:avatar/states/walk/frames/directions: directional frames need \"down\""},
        {R"({"states": {"idle": {}}, "defaultState": "sleep"})",
         "/assets/controller:avatar/defaultState: the default state must be one of the states"},
    };
    for (const auto& c : cases) {
        Harness h(RegisterAvatar);
        auto errors = h.LoadTextErrors(AvatarScene(c.controller));
        // Without this stop, reading the first error below would go past the end of an empty list.
        ASSERT_FALSE(errors.empty()) << c.controller;
        std::string expected = std::string("inline.json at ") + c.place;
        // Only the beginning is compared, so a message may go on after the expected text, for
        // example with a suggested name.
        EXPECT_EQ(errors[0].ToString().substr(0, expected.size()), expected) << engine::FormatErrors(errors);
    }

    // Here the controller comes from a file in the fixture content instead of the scene. The error
    // then points at the scene field that names the controller, and the path of the file with the
    // place inside it moves into the message.
    engine::RuntimeConfig config;
    config.contentDir = engine::test::FixturePath("engine/anim/fixtures/content");
    Harness h(RegisterAvatar, config);
    auto errors = h.LoadTextErrors(R"({"entities": [{"name": "V", "components": [
        {"type": "Animator", "fields": {"controller": "controller:broken"}}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].pointer, "/entities/0/components/0/fields/controller");
    EXPECT_EQ(errors[0].message, config.contentDir + "/anim/broken.json at /transitions/0/conditions/0/parameter: no "
                                                     "parameter named 'isSiting'; did you mean 'isSitting'?");
}

}  // namespace
