/*
 * Keeps non-owning lists of emitters and camera rigs, and steps the emitters and then the camera
 * blend by the same frame delta. Removing an entry that is not listed does nothing.
 */
#include "engine/render/RenderWorld.hpp"

#include <algorithm>

#include "engine/render/ParticleSystem.hpp"

namespace engine {

void RenderWorld::AddEmitter(ParticleSystem& emitter) {
    // A second entry would make EndOfFrame simulate the emitter twice in one frame.
    if (std::find(emitters_.begin(), emitters_.end(), &emitter) == emitters_.end()) emitters_.push_back(&emitter);
}

void RenderWorld::RemoveEmitter(ParticleSystem& emitter) {
    emitters_.erase(std::remove(emitters_.begin(), emitters_.end(), &emitter), emitters_.end());
}

void RenderWorld::AddRig(CameraRig& rig) {
    if (std::find(rigs_.begin(), rigs_.end(), &rig) == rigs_.end()) rigs_.push_back(&rig);
}

void RenderWorld::RemoveRig(CameraRig& rig) { rigs_.erase(std::remove(rigs_.begin(), rigs_.end(), &rig), rigs_.end()); }

void RenderWorld::EndOfFrame() {
    float dt = runtime_.time().deltaTime;
    for (ParticleSystem* e : emitters_) e->Simulate(dt);
    blender_.Step(dt);
}

void RenderWorld::OnSceneLoaded() { blender_.Reset(); }

}  // namespace engine
