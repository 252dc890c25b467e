// Gives the UI focus to a chosen entity when a UI event asks (FirstSelect).
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class opButton : public engine::Component {
public:
    engine::EntityRef firstSelect;

    static void Register(engine::TypeRegistry& registry);

    void FirstSelect();
};

}  // namespace game
