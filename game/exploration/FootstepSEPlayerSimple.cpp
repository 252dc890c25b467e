/*
 * Varies one audio source so that repeated steps do not sound alike: each call sets a new pitch on
 * the source, then fires one clip through it. The pitch stays on the source until the next call.
 */
#include "game/exploration/FootstepSEPlayerSimple.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace game {

void FootstepSEPlayerSimple::Register(engine::TypeRegistry& registry) {
    registry.Add<FootstepSEPlayerSimple>("FootstepSEPlayerSimple")
        .Field("clips", &FootstepSEPlayerSimple::clips)
        .Field("pitchRange", &FootstepSEPlayerSimple::pitchRange)
        .Field("source", &FootstepSEPlayerSimple::source, {.sceneSettable = false})
        .Op("PlayFootstepSE", &FootstepSEPlayerSimple::PlayFootstepSE);
}

void FootstepSEPlayerSimple::Awake() { source = entity().GetComponent<engine::AudioSource>(); }

void FootstepSEPlayerSimple::PlayFootstepSE() {
    if (!source) return;
    engine::Random& random = runtime().random();
    // With a `pitchRange` of 0.1 the pitch falls between 0.9 and 1.1.
    source->pitch = 1.0f + random.Range(-pitchRange, pitchRange);
    // An empty list has no valid index to draw.
    if (clips.empty()) return;
    int index = random.Range(0, static_cast<int>(clips.size()));
    source->PlayOneShot(clips[static_cast<std::size_t>(index)]);
}

}  // namespace game
