// Sequences: the pop-and-fade of a nut plant, and where append, join, insert and waits place items.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/tween/Sequence.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "tests/engine/tween/ScriptedEntity.hpp"

namespace {

using engine::test::ScriptedScene;

// At 30 frames a second half a second is 15 frames, so the test looks in after 7 of them and then
// after the remaining 8.
TEST(Sequence, PopAndFadeEndsExactlyAndCompletesOnceAtHalfASecond) {
    ScriptedScene s;
    engine::Transform& tr = s.a->transform();
    float alpha = 1;
    int completions = 0;
    double completedAt = -1;
    engine::Runtime& rt = s.h.runtime();
    // InUpdate returns the time of the frame in which the lambda ran, and the completion time is
    // measured from it.
    double started = s.InUpdate([&] {
        // The fade is built on its own and handed over by Join, which starts it together with the
        // last appended item. That is the half-second scale, so both run from 0 to 0.5.
        engine::Tween fade = engine::TweenFloat(*s.a, &alpha, [&] { return alpha; }, [&](float a) { alpha = a; }, 0, 0.5f);
        engine::Sequence seq(rt);
        // A zero-duration item takes no room on the timeline, so the scale appended after it also
        // begins at 0.
        seq.Append(engine::TweenScale(tr, 1.5f, 0))
            .Append(engine::TweenScale(tr, 1.0f, 0.5f).SetEase(engine::Ease::OutBounce))
            .Join(fade)
            .OnComplete([&] {
                ++completions;
                completedAt = rt.time().time;
            })
            .Play();
    });
    // The second scale starts from the 1.5 the first one set, in the same step.
    EXPECT_FLOAT_EQ(tr.localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(alpha, 1);
    s.h.Frame(7);
    // After 7 of 15 frames the eased share applies to a way of 0.5 downwards, from 1.5 to 1.0,
    // hence 1.5 minus half the share.
    float share = engine::Evaluate(engine::Ease::OutBounce, 7.0f / 15.0f);
    EXPECT_NEAR(tr.localScale().x, 1.5f - 0.5f * share, 1e-5);
    EXPECT_EQ(completions, 0);
    s.h.Frame(8);
    // The comparison is exact because the last step has to land on the end value itself, not on a
    // rounded interpolation.
    EXPECT_EQ(tr.localScale(), engine::Vector3::One());
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(completedAt, started + 0.5, 1e-9);
    // Another second of frames shows that a finished sequence doesn't fire its callback again.
    s.h.Seconds(1);
    EXPECT_EQ(completions, 1);
}

TEST(Sequence, AppendJoinInsertAndWaitPlaceItemsOnTheTimeline) {
    ScriptedScene s;
    engine::Runtime& rt = s.h.runtime();
    std::map<std::string, double> endedAt;
    float dummy[8] = {};
    // Each item animates its own slot of dummy and notes when it ended. The name and index are
    // captured by copy because the callbacks run long after this call has returned.
    auto item = [&](const std::string& name, int i, float duration) {
        return engine::TweenFloat(*s.a, &dummy[i], [&, i] { return dummy[i]; }, [&, i](float v) { dummy[i] = v; }, 1,
                                  duration)
            .OnComplete([&, name] { endedAt[name] = rt.time().time; });
    };
    auto mark = [&](const std::string& name) { return [&, name] { endedAt[name] = rt.time().time; }; };
    double t0 = s.InUpdate([&] {
        // The inner sequence is 0.2 + 0.2 = 0.4 long. Appended at 0.8, its items end at 1.0 and
        // 1.2, so nested times shift by the place of the parent item.
        engine::Sequence inner(rt);
        inner.Append(item("inner1", 5, 0.2f)).Append(item("inner2", 6, 0.2f));
        engine::Sequence seq(rt);
        // Append puts an item at the current end, Join at the start of the item appended last, and
        // Insert at a given time. The wait counts as an appended item: it moves the end from 0.5
        // to 0.8, and the Join after it therefore starts at 0.5 and not at 0.
        seq.Append(item("a", 0, 0.5f))          // 0 .. 0.5
            .Join(item("joinsA", 1, 0.2f))      // 0 .. 0.2
            .AppendInterval(0.3f)               // 0.5 .. 0.8
            .Join(item("joinsWait", 2, 0.3f))   // 0.5 .. 0.8
            .AppendCallback(mark("callback"))   // 0.8
            .Insert(0.1f, item("inserted", 3, 0.2f))  // 0.1 .. 0.3, leaves the end alone
            .Append(inner)                      // 0.8 .. 1.2
            .OnComplete(mark("sequence"));
        // The length is 0.5 for a, 0.3 for the wait, nothing for the callback and 0.4 for the
        // inner sequence.
        EXPECT_NEAR(seq.duration(), 1.2f, 1e-6);
    });
    s.h.Seconds(2);
    const std::map<std::string, double> expected = {
        {"a", 0.5},         {"joinsA", 0.2},    {"joinsWait", 0.8}, {"callback", 0.8}, {"inserted", 0.3},
        {"inner1", 1.0},    {"inner2", 1.2},    {"sequence", 1.2},
    };
    // The sizes must match before the loop runs, because endedAt[name] would quietly add a zero
    // entry for an item that never ended.
    ASSERT_EQ(endedAt.size(), expected.size());
    for (const auto& [name, at] : expected) EXPECT_NEAR(endedAt[name] - t0, at, 1e-6) << name;
}

TEST(Sequence, IsOneTweenForKillingAndCompletion) {
    ScriptedScene s;
    engine::Runtime& rt = s.h.runtime();
    engine::Transform& tr = s.a->transform();
    int calls = 0;
    // The handle lives outside the update lambdas so that the test can ask about the sequence and
    // kill it between frames.
    engine::Sequence seq;
    s.InUpdate([&] {
        seq = engine::Sequence(rt);
        seq.AppendInterval(1).Append(engine::TweenPosition(tr, {3, 0, 0}, 1)).AppendCallback([&] { ++calls; })
            .OnComplete([&] { ++calls; });
    });
    // Three frames are 0.1 s, still inside the leading one-second wait. The position tween hasn't
    // begun, yet the kill must find it by its target.
    s.h.Frame(3);
    // Killing the tweens of the transform takes the whole sequence that holds one, completing it.
    EXPECT_EQ(engine::KillTweens(tr, true), 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tr.position(), (engine::Vector3{3, 0, 0}));
    // Completing plays the rest out at once: the appended callback and OnComplete run once each,
    // which makes two calls.
    EXPECT_EQ(calls, 2);

    s.InUpdate([&] {
        seq = engine::Sequence(rt);
        seq.Append(engine::TweenPosition(tr, {0, 0, 0}, 1)).OnComplete([&] { ++calls; });
    });
    // Without the completing argument the sequence is dropped. Its position item stops at the
    // start value {3, 0, 0} and the call count stays at two.
    seq.Kill();
    s.h.Seconds(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(tr.position(), (engine::Vector3{3, 0, 0}));
}

TEST(Sequence, AChildOfADestroyedEntityStopsWhileTheSequenceRunsOn) {
    ScriptedScene s;
    engine::Runtime& rt = s.h.runtime();
    engine::Entity* b = s.h.Find("B");
    engine::Transform& ta = s.a->transform();
    int completions = 0;
    s.InUpdate([&] {
        // The handle is a temporary that is gone by the end of the statement, and the sequence
        // runs on without it.
        engine::Sequence(rt)
            .Append(engine::TweenPosition(b->transform(), {1, 1, 1}, 1))
            .Join(engine::TweenPosition(ta, {2, 0, 0}, 1))
            .OnComplete([&] { ++completions; });
    });
    // Five frames in, both position tweens are partway, so destroying B cuts off one that is
    // really moving.
    s.h.Frame(5);
    s.h.scene().Destroy(*b);
    // With the 5 frames before it this makes 35, past the 30 that the sequence lasts. Losing a
    // child must neither stop the sequence nor keep it from completing.
    s.h.Seconds(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ta.position(), (engine::Vector3{2, 0, 0}));
}

}  // namespace
