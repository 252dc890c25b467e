// The alpha fade of a sprite renderer as a tween, shared by the sky's and the campfire's components.
#pragma once

#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/Tween.hpp"

namespace game {

inline engine::Tween FadeSprite(engine::SpriteRenderer& sprite, float alpha, float duration) {
    engine::SpriteRenderer* s = &sprite;
    return engine::TweenFloat(
        sprite.entity(), s, [s] { return s->alpha(); }, [s](float a) { s->SetAlpha(a); }, alpha, duration);
}

}  // namespace game
