// The kettle by the fire: a tap makes the avatar drink (FaceChange.Drink) once the tap's punch is over.
#pragma once

#include "game/activities/TapTreat.hpp"

namespace game {

class Ketoru : public TapTreat {
public:
    Ketoru() : TapTreat("ケトルをクリックしたよ", "Drink") {}

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
