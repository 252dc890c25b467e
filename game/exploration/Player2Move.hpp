// The walking character of the later exploration scenes: the same walk as PlayerMove (WalkingAvatar),
// with class-wide copies of its own and no top-up operation. Both read and write the story's "LogHP", so
// the gauge passes from a scene with one to a scene with the other.
#pragma once

#include "game/exploration/WalkingAvatar.hpp"

namespace game {

class Player2Move : public WalkingAvatar {
public:
    static bool talkingNow;
    static bool pauzingNow;
    static float logHP;

    Player2Move() : WalkingAvatar({&talkingNow, &pauzingNow, &logHP}) {}

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
