// The menu bar that slides in and out of view. This is what the fishing trip needs of it: the type, for
// its scene reference; the trip calls MenuMoveDown by its registered name, as the menu's buttons do.
#pragma once

#include "engine/scene/Component.hpp"

namespace game {

class UIMove : public engine::Component {};

}  // namespace game
