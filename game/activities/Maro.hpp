// The marshmallow by the fire: a tap makes the avatar eat a marshmallow (FaceChange.EatMaro) once the tap's punch is over.
#pragma once

#include "game/activities/TapTreat.hpp"

namespace game {

class Maro : public TapTreat {
public:
    Maro() : TapTreat("マシュマロをクリックしたよ", "EatMaro") {}

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
