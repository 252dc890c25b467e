// Moves the main camera between camera rigs and its home placement (the rules are in CameraRig.hpp).
#pragma once

#include "engine/render/Camera.hpp"
#include "engine/render/CameraRig.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

#include <vector>

namespace engine {

class Runtime;

class CameraRigBlender {
public:
    explicit CameraRigBlender(Runtime& runtime) : runtime_(&runtime) {}

    // One frame: finds the live rig, starts a blend when it changed, places the main camera.
    void Step(float deltaTime);
    // Forgets the camera and its home (a new scene).
    void Reset();
    // Rigs report themselves while they are effectively active (their OnEnable and OnDisable), so that the
    // frame's search looks at those few instead of every component of the scene.
    void AddCandidate(CameraRig& rig);
    void RemoveCandidate(CameraRig& rig);

    // The rig the camera is on or blending to; null when none is live.
    CameraRig* liveRig() const { return live_.get(); }
    bool blending() const { return blending_; }

private:
    struct Placement {
        Vector3 position;
        Quaternion rotation;
        float fieldOfView = 60;
    };
    CameraRig* FindLiveRig() const;
    static Placement Of(const Camera& cam);
    static Placement Of(const CameraRig& rig);
    void StartBlend(Camera& cam, CameraRig* to, float time, BlendEasing easing);
    void Apply(Camera& cam, const Placement& p) const;

    Runtime* runtime_;
    std::vector<CameraRig*> candidates_;  // removed in their OnDisable, before they are freed
    Ref<Camera> camera_;
    Ref<CameraRig> live_;
    bool hasLive_ = false;
    bool atHome_ = true;  // the camera is left to other code
    Placement home_;
    Placement from_;
    bool blending_ = false;
    float elapsed_ = 0;
    float blendTime_ = 0;
    BlendEasing easing_ = BlendEasing::Linear;
    // The blend settings of the live rig, kept for the way back home after it is gone.
    float leaveTime_ = 0;
    BlendEasing leaveEasing_ = BlendEasing::Linear;
};

}  // namespace engine
