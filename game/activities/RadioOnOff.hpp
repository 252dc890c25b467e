// The radio by the fire: each tap switches it on with a clip drawn at random from its list (the same one
// can come twice) or off again. A clip that ends by itself leaves the radio "on": the next tap switches
// it off without a sound change, the one after starts a new clip. With no clips at all (no list, or an
// empty one) a tap only punches. The radio is off after every start; nothing of it is saved.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "game/interaction/Clickable.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class RadioOnOff : public engine::Component, public Clickable {
public:
    static void Register(engine::TypeRegistry& registry);

    std::vector<std::shared_ptr<engine::AudioClip>> audios;
    engine::Ref<engine::AudioSource> audioSource;
    int i = 0;
    bool radioOn = false;
    engine::EntityRef fadePanel;

    void Clicked() override;
    void RadioOff();

    void Start() override;
};

}  // namespace game
