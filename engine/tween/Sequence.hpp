// Sequences: tweens, waits, callbacks and other sequences placed on one timeline, run as one tween (one
// handle to kill or complete, one completion callback, the same timing rules as in Tween.hpp).
//
// Placement, in seconds from the sequence's start:
// - Append puts an item at the current end of the sequence; AppendInterval extends the end by a wait;
//   AppendCallback puts a call at the current end.
// - Join puts an item at the start of the last appended or joined item (a wait or call counts), so
//   "wait 2 s, joined with a 2 s punch" runs both from 0.
// - Insert puts an item at a given time and leaves the end and the join point alone (except that the
//   end grows if the item reaches beyond it).
// Items that fall on the same step run in order of their start time, those with the same start in the
// order they were placed; each reads its start value when it begins, so a 0 s scale to 1.5 followed by a
// scale to 1 starts the second from 1.5. A callback at time t runs in the first step at or after t.
// An item's own completion callback runs when the item ends, inside the sequence's step.
//
// A tween put into a sequence belongs to it from then on: its own handle reads as inactive. Build the
// whole sequence in the frame it is made (it starts like any tween: its first step is the next tween
// step). Play() is optional; a sequence plays from its creation, and Play reads well at the end of a chain.
#pragma once

#include <functional>

#include "engine/tween/Tween.hpp"

namespace engine {

class Runtime;

class Sequence : public Tween {
public:
    Sequence() = default;              // no sequence
    explicit Sequence(Runtime& runtime);  // a new, empty sequence

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& SetLink(Entity& entity) {
        Tween::SetLink(entity);
        return *this;
    }
    Sequence& Play() { return *this; }
    // Length of the timeline placed so far.
    float duration() const;

private:
    detail::TweenNode* TakeChild(const Tween& tween, std::function<void()>& callback);
};

}  // namespace engine
