// The render layer's system: at the end of every frame (after LateUpdate) it advances the particle
// emitters, then places the main camera for the camera rigs.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/CameraRigBlender.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

class Camera;
class ParticleSystem;

class RenderWorld : public System {
public:
    static constexpr const char* kName = "RenderWorld";
    explicit RenderWorld(Runtime& runtime) : runtime_(runtime), blender_(runtime) {}

    void AddEmitter(ParticleSystem& emitter);
    void RemoveEmitter(ParticleSystem& emitter);
    const std::vector<ParticleSystem*>& emitters() const { return emitters_; }

    // Enabled camera rigs, kept by the rigs themselves so that finding the live one looks at rigs only.
    void AddRig(CameraRig& rig);
    void RemoveRig(CameraRig& rig);
    const std::vector<CameraRig*>& rigs() const { return rigs_; }

    std::uint64_t NextActivationStamp() { return ++activations_; }
    std::uint64_t NextEmitterWake() { return ++emitterWakes_; }
    CameraRigBlender& cameraRigs() { return blender_; }

    // The main camera as last found, and for which scene state (Camera::Main keeps and checks it).
    struct KeptMainCamera {
        const Scene* scene = nullptr;
        std::uint64_t version = 0;
        Camera* camera = nullptr;
    };
    KeptMainCamera& keptMainCamera() { return keptMain_; }

    void EndOfFrame() override;
    void OnSceneLoaded() override;

private:
    Runtime& runtime_;
    CameraRigBlender blender_;
    std::vector<ParticleSystem*> emitters_;  // enabled ones, in the order they were enabled
    std::vector<CameraRig*> rigs_;           // enabled ones
    std::uint64_t activations_ = 0;
    std::uint64_t emitterWakes_ = 0;
    KeptMainCamera keptMain_;
};

}  // namespace engine
