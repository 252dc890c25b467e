// The resting avatar's expressions. This is what the pot, the kettle and the marshmallow need of it: the
// type, for their scene references; they call FaceSmiling, FaceSmilingOff, FaceEating, Drink and EatMaro
// by their registered names.
#pragma once

#include "engine/scene/Component.hpp"

namespace game {

class FaceChange : public engine::Component {};

}  // namespace game
