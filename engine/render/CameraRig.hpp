// Camera rigs: placements (position, rotation, lens) that the main camera takes while they are active.
//
// Contract (applied at the end of every frame, after LateUpdate, by CameraRigBlender):
// - The live rig is the active, enabled rig with the highest priority; of equal priorities, the one
//   activated last.
// - When the live rig changes, the main camera blends from where it is to the new rig over that rig's
//   `blendTime` with its `blendEasing` (0 s or "cut": at once), and then follows the rig as it moves.
// - When no rig is live any more, the camera blends back to its home placement (where it stood, and its
//   field of view, when the first rig took it over) over the blend settings of the rig it leaves; once
//   home it is left alone again, so other code may move it.
// - The frame in which a rig becomes live shows the blend's start; each later frame adds its time step,
//   so a 1 s blend at 30 frames per second reaches the rig in the 30th frame after the change.
// The rig's CameraRigPostProcessing (if any) names the profile its view is drawn with.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/reflect/FieldTraits.hpp"
#include "engine/render/PostProcessProfile.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class TypeRegistry;

enum class BlendEasing { Cut, Linear, InQuad, OutQuad, InOutQuad };

template <>
struct EnumNames<BlendEasing> {
    static constexpr std::array<std::pair<BlendEasing, const char*>, 5> kNames{{{BlendEasing::Cut, "cut"},
                                                                                {BlendEasing::Linear, "linear"},
                                                                                {BlendEasing::InQuad, "in-quad"},
                                                                                {BlendEasing::OutQuad, "out-quad"},
                                                                                {BlendEasing::InOutQuad, "in-out-quad"}}};
};

// The eased fraction 0..1 of a blend at `t` in 0..1.
float EaseBlend(BlendEasing easing, float t);

class CameraRig : public Component {
public:
    int priority = 10;
    float blendTime = 2;  // seconds
    BlendEasing blendEasing = BlendEasing::InOutQuad;
    float fieldOfView = 60;  // vertical, degrees

    static void Register(TypeRegistry& registry);

    // Order of activation, for ties of priority (later wins).
    std::uint64_t activationStamp() const { return activationStamp_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t activationStamp_ = 0;
};

// The post-processing profile a rig's view is drawn with.
class CameraRigPostProcessing : public Component {
public:
    std::shared_ptr<PostProcessProfile> profile;
    static void Register(TypeRegistry& registry);
};

}  // namespace engine
