/*
 * Overwrites the entity's position in every Update with no smoothing, so any other movement given
 * to the camera entity lasts only until the next one. Without a player the camera stays where it
 * is.
 */
#include "game/exploration/CameraManager.hpp"

#include "engine/reflect/TypeRegistry.hpp"

namespace game {

void CameraManager::Register(engine::TypeRegistry& registry) {
    registry.Add<CameraManager>("CameraManager")
        .Field("player", &CameraManager::player)
        .Field("offsetx", &CameraManager::offsetx)
        .Field("offsety", &CameraManager::offsety)
        .Field("offsetz", &CameraManager::offsetz);
}

void CameraManager::Update() {
    if (!player) return;
    transform().SetPosition(player->transform().position() + engine::Vector3{offsetx, offsety, offsetz});
}

}  // namespace game
