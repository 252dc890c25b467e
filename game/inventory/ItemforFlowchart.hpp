// A placeholder story command for items, offered to the story's authors in the category "Item". When
// the story reaches it, it writes "Test" to the log and the block goes on at once; it changes no
// possession.
#pragma once

#include "engine/story/Command.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class ItemforFlowchart : public engine::Command {
public:
    static void Register(engine::TypeRegistry& registry);

    void OnEnter() override;
};

}  // namespace game
