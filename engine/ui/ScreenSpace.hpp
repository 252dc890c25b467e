// Conversions between screen points (pixels, bottom left origin) and UI rectangles. The camera is the
// canvas's event camera: null for a canvas drawn over the screen, whose world space is screen pixels;
// otherwise the point is cast as a ray from the camera onto the rectangle's plane.
#pragma once

#include "engine/scene/Math.hpp"

namespace engine {

class Camera;
class RectTransform;

// The ray through a screen point: from the camera, or straight into the screen without one.
Ray UiScreenPointToRay(const Camera* camera, Vector2 screenPoint);
// Where a world point shows on the screen: through the camera, or its x and y without one.
Vector2 UiWorldToScreenPoint(const Camera* camera, Vector3 world);

// False when the ray misses the rectangle's plane (parallel, or behind the camera).
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera, Vector3& world);
// The point in the rectangle's own space (relative to its pivot, in its pixels): what its children's
// local positions are measured in.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera, Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);

}  // namespace engine
