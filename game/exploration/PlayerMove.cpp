/*
 * Adds to the shared walk a top-up that assigns the full value instead of adding to it: 40 becomes
 * 100, while 100.5 stays as it is.
 */
#include "game/exploration/PlayerMove.hpp"

#include "game/exploration/AirGauge.hpp"

namespace game {

bool PlayerMove::talkingNow = false;
bool PlayerMove::pauzingNow = false;
float PlayerMove::logHP = 0;

void PlayerMove::inSunArea() {
    if (air < kFullAir) air = kFullAir;
}

void PlayerMove::Register(engine::TypeRegistry& registry) {
    RegisterFields<PlayerMove>(registry, "PlayerMove").Op("inSunArea", &PlayerMove::inSunArea);
}

}  // namespace game
