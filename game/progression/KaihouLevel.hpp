// The owner of the story level and the item level. These are the members the campfire components read;
// the unlocks, their operations and the price buttons belong with them here.
#pragma once

#include "engine/scene/Component.hpp"

namespace game {

class KaihouLevel : public engine::Component {
public:
    int storyLv = 0;
    int itemLv = 0;
};

}  // namespace game
