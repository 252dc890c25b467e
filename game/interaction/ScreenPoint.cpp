// Tap dispatch from the primary pointer to the tapped scene object.
#include "game/interaction/ScreenPoint.hpp"

#include "engine/app/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/interaction/Clickable.hpp"

namespace game {

// Passes a new touch through a row of early exits, so that only a ray that hits an entity gets as
// far as _hit, the log and Clicked().
void ScreenPoint::Register(engine::TypeRegistry& registry) {
    registry.Add<ScreenPoint>("ScreenPoint").Property("_hit", [](const ScreenPoint& s) { return s.lastHitEntity(); });
}

void ScreenPoint::Update() {
    engine::Input& input = runtime().input();
    if (input.touchCount() == 0) return;
    // Whether the touch went down first: a held touch then asks the UI nothing.
    if (!input.PointerWentDown()) return;
    if (input.IsPointerOverUI(input.GetTouch(0).fingerId)) return;

    engine::Camera* camera = engine::Camera::Main(runtime());
    if (camera == nullptr) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(runtime(), camera->ScreenPointToRay(input.PointerPosition()), hit)) return;
    engine::Entity* tapped = hit.entity.get();
    if (tapped == nullptr) return;

    _hit = hit;
    engine::Log(tapped->name());
    if (auto* clickable = tapped->GetComponent<Clickable>()) clickable->Clicked();
}

}  // namespace game
