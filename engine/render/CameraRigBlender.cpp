/*
 * Places the main camera from the live rig, or from its remembered home once no rig is live. Step
 * looks up the camera and the rig, starts a blend when the rig differs from the last call's, then
 * writes either a mix of start and target or the target itself. The live rig, the home flag and
 * the blend clock carry over from one Step to the next.
 */
#include "engine/render/CameraRigBlender.hpp"

#include "engine/render/RenderWorld.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

namespace {
// Summed float steps can fall just short of the blend time; this slack, in seconds, lets the last
// one count as the end.
constexpr float kDoneSlack = 1e-5f;
}

CameraRig* CameraRigBlender::FindLiveRig() const {
    CameraRig* best = nullptr;
    for (CameraRig* rig : runtime_->system<RenderWorld>().rigs()) {
        if (!rig->enabled() || !rig->entity().activeInHierarchy()) continue;
        if (!best || rig->priority > best->priority ||
            (rig->priority == best->priority && rig->activationStamp() > best->activationStamp()))
            best = rig;
    }
    return best;
}

CameraRigBlender::Placement CameraRigBlender::Of(const Camera& cam) {
    return {cam.transform().position(), cam.transform().rotation(), cam.fieldOfView};
}

CameraRigBlender::Placement CameraRigBlender::Of(const CameraRig& rig) {
    return {rig.transform().position(), rig.transform().rotation(), rig.fieldOfView};
}

void CameraRigBlender::Apply(Camera& cam, const Placement& p) const {
    cam.transform().SetPosition(p.position);
    cam.transform().SetRotation(p.rotation);
    cam.fieldOfView = p.fieldOfView;
}

void CameraRigBlender::StartBlend(Camera& cam, CameraRig* to, float time, BlendEasing easing) {
    from_ = Of(cam);
    elapsed_ = 0;
    blendTime_ = time;
    easing_ = easing;
    blending_ = time > 0 && easing != BlendEasing::Cut;
    // Null means the way home: the settings of the rig being left must stay as they are.
    if (to) {
        leaveTime_ = to->blendTime;
        leaveEasing_ = to->blendEasing;
    }
}

void CameraRigBlender::Reset() {
    camera_ = nullptr;
    live_ = nullptr;
    hasLive_ = false;
    atHome_ = true;
    blending_ = false;
}

void CameraRigBlender::Step(float deltaTime) {
    Camera* cam = Camera::Main(*runtime_);
    // A different main camera starts afresh, so a rig that is already live counts as new and this
    // camera's placement becomes home.
    if (cam != camera_.get()) {
        Reset();
        camera_ = cam;
    }
    if (!cam) return;

    CameraRig* rig = FindLiveRig();
    // A live rig that was destroyed reads as null: that too is a change.
    bool changed = rig != live_.get() || (rig == nullptr && hasLive_);
    if (changed) {
        // A rig that arrives while the camera is still on its way home finds atHome_ false, so the
        // first home is kept, not a point halfway.
        if (rig && atHome_) {
            home_ = Of(*cam);
            atHome_ = false;
        }
        if (rig) StartBlend(*cam, rig, rig->blendTime, rig->blendEasing);
        else if (!atHome_) StartBlend(*cam, nullptr, leaveTime_, leaveEasing_);
        live_ = rig;
        hasLive_ = rig != nullptr;
    } else if (blending_) {
        elapsed_ += deltaTime;
    }
    if (atHome_) return;

    // Read again in each call, so a blend heads for where a moving rig is now.
    Placement target = rig ? Of(*rig) : home_;
    if (blending_ && elapsed_ + kDoneSlack < blendTime_) {
        float e = EaseBlend(easing_, elapsed_ / blendTime_);
        Apply(*cam, {Lerp(from_.position, target.position, e), Quaternion::Slerp(from_.rotation, target.rotation, e),
                     from_.fieldOfView + (target.fieldOfView - from_.fieldOfView) * e});
        return;
    }
    blending_ = false;
    Apply(*cam, target);
    if (!rig) atHome_ = true;
}

}  // namespace engine
