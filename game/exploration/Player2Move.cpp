/*
 * Defines the statics whose addresses the constructor passes to WalkingAvatar, and registers the
 * fields under this class's own name.
 */
#include "game/exploration/Player2Move.hpp"

namespace game {

bool Player2Move::talkingNow = false;
bool Player2Move::pauzingNow = false;
float Player2Move::logHP = 0;

void Player2Move::Register(engine::TypeRegistry& registry) { RegisterFields<Player2Move>(registry, "Player2Move"); }

}  // namespace game
