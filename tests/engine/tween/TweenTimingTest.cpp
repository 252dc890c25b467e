// When tweens take their first step, when they complete, and how killing and entity lifetime end them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Tween.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "tests/engine/tween/ScriptedEntity.hpp"

namespace {

using engine::test::ScriptedScene;
// The length of one harness frame in seconds; 15 of them make 0.5.
constexpr double kStep = engine::test::kFrameStep;

// Holds what a tween writes and what its callbacks count. The tweens refer to it by reference and
// use its address as their target, so it has to stay in place while they are active.
struct FloatTarget {
    float value = 0;
    int completions = 0;
    std::vector<double> completedAt;
};

// The target passed along is the address of the FloatTarget, and it is by this address that
// KillTweensOf finds the tween again. The start value isn't given: it comes from the getter.
engine::Tween TweenOf(engine::Entity& owner, FloatTarget& t, float end, float duration) {
    return engine::TweenFloat(owner, &t, [&t] { return t.value; }, [&t](float v) { t.value = v; }, end, duration);
}

TEST(TweenTiming, StartsInItsOwnFrameAndCompletesInTheFrameAtItsDuration) {
    ScriptedScene s;
    FloatTarget t;
    engine::Runtime& rt = s.h.runtime();
    double started = s.InUpdate([&] {
        TweenOf(*s.a, t, 10, 0.5f).SetEase(engine::Ease::Linear).OnComplete([&] {
            ++t.completions;
            t.completedAt.push_back(rt.time().time);
        });
    });
    EXPECT_FLOAT_EQ(t.value, 0);  // first step at elapsed 0, in the frame that made it
    // Frames 1 to 14 lie before the end. At frame 5, for example, 1/6 s of 0.5 s has passed, a
    // third of the way, and the value is 3.33.
    for (int frame = 1; frame < 15; ++frame) {
        s.h.Frame();
        EXPECT_NEAR(t.value, 10 * frame * kStep / 0.5, 1e-4) << "frame " << frame;
        EXPECT_EQ(t.completions, 0);
    }
    s.h.Frame();
    // The fifteenth frame reaches the duration, and the value must be exactly the end value.
    EXPECT_EQ(t.value, 10.0f);
    ASSERT_EQ(t.completions, 1);
    EXPECT_NEAR(t.completedAt[0], started + 0.5, 1e-9);
    s.h.Seconds(1);
    EXPECT_EQ(t.completions, 1);
}

TEST(TweenTiming, DefaultEaseIsOutQuad) {
    ScriptedScene s;
    FloatTarget t;
    s.InUpdate([&] { TweenOf(*s.a, t, 1, 1.0f); });
    s.h.Frame(15);
    // OutQuad is 1 - (1 - x)^2, which gives 0.75 at the half where linear easing would give 0.5.
    EXPECT_NEAR(t.value, 0.75f, 1e-5);
}

TEST(TweenTiming, ZeroDurationCompletesInItsFirstStep) {
    ScriptedScene s;
    FloatTarget t;
    s.InUpdate([&] { TweenOf(*s.a, t, 3, 0).OnComplete([&] { ++t.completions; }); });
    // No frame is run before this check: the first step happens within the frame that made the
    // tween, and with no duration it is also the last.
    EXPECT_EQ(t.value, 3.0f);
    EXPECT_EQ(t.completions, 1);
}

TEST(TweenTiming, TweensMadeInACallbackStartNextFrameAndChainsAddUpExactly) {
    ScriptedScene s;
    FloatTarget t;
    engine::Runtime& rt = s.h.runtime();
    std::vector<double> ends;
    // Each link makes the next one from its completion callback. It is a std::function so that the
    // lambda can name itself, and left is copied because the callback runs after the call that
    // received it has returned.
    std::function<void(int)> chain = [&](int left) {
        TweenOf(*s.a, t, static_cast<float>(left), 0.5f).OnComplete([&, left] {
            ends.push_back(rt.time().time);
            if (left > 1) chain(left - 1);
        });
    };
    double started = s.InUpdate([&] { chain(3); });
    s.h.Seconds(2);
    ASSERT_EQ(ends.size(), 3u);
    // The links must end at 0.5, 1.0 and 1.5 s. The tolerance is far below one frame, so a chain
    // that lost a frame at each link would fail here.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ends[static_cast<std::size_t>(i)], started + 0.5 * (i + 1), 1e-9);

    // A zero-duration tween made in a callback completes in the next frame, not in the same tween step.
    std::vector<double> zero;
    // The first tween completes within this frame, and its callback makes the second. Only the
    // single frame run afterwards may complete that one.
    double at = s.InUpdate([&] {
        TweenOf(*s.a, t, 0, 0).OnComplete([&] {
            zero.push_back(rt.time().time);
            TweenOf(*s.a, t, 1, 0).OnComplete([&] { zero.push_back(rt.time().time); });
        });
    });
    s.h.Frame();
    ASSERT_EQ(zero.size(), 2u);
    EXPECT_NEAR(zero[0], at, 1e-9);
    EXPECT_NEAR(zero[1], at + kStep, 1e-9);
}

TEST(TweenTiming, KillWithAndWithoutCompleting) {
    ScriptedScene s;
    FloatTarget a, b;
    engine::Tween ta, tb;
    s.InUpdate([&] {
        ta = TweenOf(*s.a, a, 10, 1).SetEase(engine::Ease::Linear).OnComplete([&] { ++a.completions; });
        tb = TweenOf(*s.a, b, 10, 1).SetEase(engine::Ease::Linear).OnComplete([&] { ++b.completions; });
    });
    // Halfway through, both values are about 5, which sets apart the two outcomes: one stays
    // there, the other jumps to 10.
    s.h.Frame(15);
    float where = a.value;
    ta.Kill();
    // Completing happens inside the call: the end value and the callback are checked before
    // another frame runs.
    tb.Kill(true);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(b.value, 10.0f);
    EXPECT_EQ(b.completions, 1);
    // A second more would have finished both tweens, so it shows that the first one stays where it
    // was dropped and that the callback of the second isn't repeated.
    s.h.Seconds(1);
    EXPECT_EQ(a.value, where);
    EXPECT_EQ(a.completions, 0);
    EXPECT_EQ(b.completions, 1);
    ta.Kill(true);  // a stale handle does nothing
    EXPECT_EQ(a.completions, 0);
}

TEST(TweenTiming, KillTweensOfATargetCompletesOrDropsThem) {
    ScriptedScene s;
    engine::Transform& tr = s.a->transform();
    FloatTarget other;
    engine::Tween otherTween;
    int completions = 0;
    s.InUpdate([&] {
        engine::TweenPosition(tr, {4, 0, 0}, 1).OnComplete([&] { ++completions; });
        engine::TweenScale(tr, 2.0f, 1).OnComplete([&] { ++completions; });
        otherTween = TweenOf(*s.a, other, 1, 1);
    });
    // The count covers the position and the scale tween of this transform. The third tween has the
    // same owner entity but another target, so it must stay active.
    EXPECT_EQ(engine::KillTweens(tr, true), 2);
    EXPECT_TRUE(otherTween.IsActive());
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(tr.position(), (engine::Vector3{4, 0, 0}));
    EXPECT_EQ(tr.localScale(), (engine::Vector3{2, 2, 2}));

    s.InUpdate([&] { engine::TweenPosition(tr, {0, 0, 0}, 1).OnComplete([&] { ++completions; }); });
    s.h.Frame(5);
    engine::Vector3 where = tr.position();
    // Without completing, the position stays where the tween had brought it, and the completion
    // count stays at the two from before.
    EXPECT_EQ(engine::KillTweens(tr), 1);
    s.h.Seconds(1);
    EXPECT_EQ(tr.position(), where);
    EXPECT_EQ(completions, 2);
}

TEST(TweenTiming, TweensOfADestroyedEntityStop) {
    ScriptedScene s;
    engine::Entity* b = s.h.Find("B");
    engine::Transform* tb = &b->transform();
    FloatTarget linked;
    int completions = 0;
    s.InUpdate([&] {
        engine::TweenPosition(*tb, {5, 5, 5}, 1).OnComplete([&] { ++completions; });
        // This tween is owned by one entity and writes to a FloatTarget, so only the link ties its
        // life to B. It must end with B all the same.
        TweenOf(*s.a, linked, 1, 1).SetLink(*b).OnComplete([&] { ++completions; });
    });
    s.h.Frame(3);
    s.InUpdate([&] { s.h.scene().Destroy(*b); });
    EXPECT_EQ(s.h.Find("B"), nullptr);
    float where = linked.value;
    s.h.Seconds(2);  // the sanitizer build would catch a write into the freed transform
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(linked.value, where);
    // Nothing may be left in the system: tweens of a destroyed entity are removed, not merely
    // paused.
    EXPECT_EQ(s.h.runtime().system<engine::TweenSystem>().activeCount(), 0u);
}

TEST(TweenTiming, EndlessLoopsRestartAndFiniteLoopsCompleteAfterAll) {
    ScriptedScene s;
    FloatTarget endless, twice;
    s.InUpdate([&] {
        // A loop count of -1 never ends. The other tween has 2 loops of 0.5 s, so it completes
        // after 30 frames, which are run below as 15 + 3 + 12.
        TweenOf(*s.a, endless, 1, 0.5f).SetEase(engine::Ease::Linear).SetLoops(-1);
        TweenOf(*s.a, twice, 1, 0.5f).SetEase(engine::Ease::Linear).SetLoops(2).OnComplete([&] { ++twice.completions; });
    });
    s.h.Frame(15);  // 0.5 s: the loop boundary restarts at the start value
    EXPECT_NEAR(endless.value, 0, 1e-5);
    s.h.Frame(3);
    // Three frames into the second loop are 0.1 s of 0.5 s, so the value has climbed from 0 to 0.2
    // again.
    EXPECT_NEAR(endless.value, 0.2f, 1e-4);
    EXPECT_EQ(twice.completions, 0);
    s.h.Frame(12);
    EXPECT_EQ(twice.completions, 1);
    // The last loop ends on the end value, unlike a loop boundary in between, where the value goes
    // back to the start.
    EXPECT_EQ(twice.value, 1.0f);
    s.h.Seconds(10);
    // Only the endless tween is still active after another ten seconds.
    EXPECT_EQ(s.h.runtime().system<engine::TweenSystem>().activeCount(), 1u);
}

}  // namespace

namespace {

TEST(TweenTiming, KillingFromACallbackIsSafeAndTakesEffectAtOnce) {
    ScriptedScene s;
    // One tween is made before the trigger and one after it, so its callback kills on both sides
    // of itself in the order of creation.
    FloatTarget early, trigger, late;
    engine::Tween earlyTween, lateTween;
    s.InUpdate([&] {
        earlyTween = TweenOf(*s.a, early, 1, 1);
        // The callback holds the handles by reference. It runs 0.2 s later, when lateTween has
        // long been assigned, although that line comes after this one.
        TweenOf(*s.a, trigger, 1, 0.2f).OnComplete([&] {
            earlyTween.Kill();
            lateTween.Kill(true);
            engine::KillTweensOf(s.h.runtime(), &trigger, true);  // itself: already done, nothing
        });
        lateTween = TweenOf(*s.a, late, 1, 1).OnComplete([&] { ++late.completions; });
    });
    s.h.Seconds(0.2);
    // The late tween was only a fifth of the way through its second, so the 1 here comes from
    // being completed by the callback.
    EXPECT_EQ(late.value, 1.0f);
    EXPECT_EQ(late.completions, 1);
    float where = early.value;
    s.h.Seconds(1);
    EXPECT_EQ(early.value, where);
    EXPECT_EQ(late.completions, 1);
    // All three are gone: one dropped, one completed by the kill and one finished by itself.
    EXPECT_EQ(s.h.runtime().system<engine::TweenSystem>().activeCount(), 0u);
}

}  // namespace
