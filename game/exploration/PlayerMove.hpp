// The walking character of the first exploration scenes (the walk itself is WalkingAvatar). It keeps its
// own class-wide copies of the story flags and of the gauge, apart from Player2Move's, and can be topped
// up to full by scene data.
#pragma once

#include "game/exploration/WalkingAvatar.hpp"

namespace game {

class PlayerMove : public WalkingAvatar {
public:
    static bool talkingNow;
    static bool pauzingNow;
    static float logHP;

    PlayerMove() : WalkingAvatar({&talkingNow, &pauzingNow, &logHP}) {}

    // Raises the gauge to full when it is below; scene data may call it by name.
    void inSunArea();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
