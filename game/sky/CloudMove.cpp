// A cloud's drift, fades and end.
#include "game/sky/CloudMove.hpp"

#include <algorithm>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "game/sky/SpriteFade.hpp"

namespace game {

void CloudMove::Register(engine::TypeRegistry& registry) {
    registry.Add<CloudMove>("CloudMove")
        .Field("time", &CloudMove::time)
        .Field("spriteRenderer", &CloudMove::spriteRenderer, {.sceneSettable = false});
}

void CloudMove::Start() {
    spriteRenderer = entity().GetComponent<engine::SpriteRenderer>();
    engine::Transform& t = transform();
    // Only x travels: the move's end keeps y and z as they are when the move reads its start.
    engine::TweenFloat(
        entity(), &t, [&t] { return t.position().x; },
        [&t](float x) {
            engine::Vector3 p = t.position();
            t.SetPosition({x, p.y, p.z});
        },
        -3.0f, time);
    engine::Sequence fades(runtime());
    // Bound to the cloud: without a sprite the sequence is a bare wait that nothing else would end.
    fades.SetLink(entity());
    if (spriteRenderer) {
        fades.Append(FadeSprite(*spriteRenderer, 0.2f, 3));
        fades.AppendInterval(std::max(0.0f, time - 6));
        fades.Append(FadeSprite(*spriteRenderer, 0.0f, 3));
    } else {
        fades.AppendInterval(time);
    }
    fades.OnComplete([this] { deleteCloud(); });
}

void CloudMove::deleteCloud() { entity().scene().Destroy(entity()); }

}  // namespace game
