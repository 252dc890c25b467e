// The resting avatar's answer to a tap: a small punch of its visual, taps blocked while it plays, and
// the view brought back from the sky to the avatar.
//
// Clicked(), called by tap dispatch: logs, activates `fadePanel`, starts a sequence with the 0.3 s tap
// punch of `visual` whose completion deactivates `fadePanel` again (in the tween step of the frame 0.3 s
// later, so a tap in that frame's Update is still blocked), and calls `script.ViewPlayer()` at once.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "game/interaction/Clickable.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class DofController;

class PlayerClicked : public engine::Component, public Clickable {
public:
    static void Register(engine::TypeRegistry& registry);

    engine::Ref<DofController> script;
    engine::EntityRef visual;
    engine::EntityRef fadePanel;

    void Clicked() override;
};

}  // namespace game
