// Cameras: perspective projection through a viewport rectangle of the screen (normalised x, y, width,
// height with (0, 0) at the bottom left; the part outside the screen is clipped). The main camera is the
// first active camera tagged "MainCamera" (else the first active camera). Screen points are pixels with
// (0, 0) at the bottom left of the screen; a projected point's z is its depth in front of the camera.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class Runtime;
class TypeRegistry;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};
    float depth = 0;            // drawing order: higher draws later
    Color backgroundColor{0.1f, 0.12f, 0.2f, 1};

    static Camera* Main(Runtime& runtime);
    static void Register(TypeRegistry& registry);

    // The viewport rectangle clipped to the screen, normalised and in pixels.
    Rect ClippedRect() const;
    Rect PixelRect() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    // Viewport points are 0..1 across the camera's own rectangle.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 forward() const;
};

}  // namespace engine
