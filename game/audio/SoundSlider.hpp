// A slider that drives the master listener volume directly and, when asked, moves with the Left and
// Right arrow keys. It needs a Slider on its own entity.
//
// Awake: takes the slider of its entity and sets the listener volume to `vol`.
// OnEnable: the slider shows the listener volume (its scene-bound listeners hear that), then a run-time
// listener makes every later value the listener volume. OnDisable removes the run-time listeners.
// Update: with `m_isInput`, Left lowers and Right raises the value by `m_ScroolSpeed` a second (both may
// act in one frame); then, every frame, the value is held to [0, 1] whatever the slider's own range.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Slider;
class TypeRegistry;
}  // namespace engine

namespace game {

class SoundSlider : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Ref<engine::Slider> m_Slider;
    bool m_isInput = false;
    float m_ScroolSpeed = 1;
    float vol = 1;
};

}  // namespace game
