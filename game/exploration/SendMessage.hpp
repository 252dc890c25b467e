// A story trigger: every time the character ("Player") enters this trigger volume, `message` goes to the
// story (again on each entry; leaving does nothing). Contacts are ignored without a flowchart.
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/story/Flowchart.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class SendMessage : public engine::Component {
public:
    engine::Ref<engine::Flowchart> flowchart;
    std::string message;

    static void Register(engine::TypeRegistry& registry);

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
