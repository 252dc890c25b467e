// Plays one footstep: a clip drawn from `clips` at a pitch drawn from 1 ± `pitchRange`, the two draws
// independent. Scene data (an animation event at each step) calls PlayFootstepSE by name; the audio
// source is the first one on this entity, taken on creation. With no clips or no source it stays silent.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class FootstepSEPlayerSimple : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    void PlayFootstepSE();

    void Awake() override;

private:
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    float pitchRange = 0.1f;
    engine::Ref<engine::AudioSource> source;
};

}  // namespace game
