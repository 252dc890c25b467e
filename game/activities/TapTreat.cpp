// The kettle's and the marshmallow's tap.
#include "game/activities/TapTreat.hpp"

#include "engine/app/Log.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/activities/ActivityTweens.hpp"
#include "game/activities/CallByName.hpp"

namespace game {

void TapTreat::Start() { SetActiveIf(fadePanel, false); }

void TapTreat::Clicked() {
    engine::Log(logLine_);
    SetActiveIf(fadePanel, true);
    engine::Sequence punch(runtime());
    // The completion callback uses this component through its captured pointer once the punch is
    // over, so the sequence must not run on without it; the link ties the sequence to this entity.
    punch.SetLink(entity());
    punch.Append(engine::TweenTapPunch(transform())).OnComplete([this] { CallByName(faceChange.get(), faceOperation_); });
}

}  // namespace game
