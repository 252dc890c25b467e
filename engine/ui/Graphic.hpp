// What Image and Text share: a colour (whose alpha the game fades), whether pointer presses can hit it,
// and what it shows on the screen. A disabled graphic (component disabled) is neither drawn nor hit.
// A fully transparent graphic is still hit: the game's touch blockers are invisible panels.
#pragma once

#include <cstdint>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // For fades and colour changes (tweens drive these).
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Kept while the scene's structure stays the same (Scene::structureVersion covers components).
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour's alpha times the alphas of the canvas groups on and above it.
    float EffectiveAlpha() const;
    // Drawn this frame: active, enabled, under a live canvas.
    bool IsShown() const;

    // Adds the shared fields to a graphic type's registration.
    template <class T>
    static void RegisterFields(TypeBuilder<T>& builder) {
        builder.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

private:
    mutable std::uint64_t rectVersion_ = 0;
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace engine
