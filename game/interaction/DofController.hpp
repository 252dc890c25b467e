// Camera focus: the depth-of-field blur of the five post-processing profiles (the scene's main volume and
// the sky, starry-sky, fishing and story camera rigs) switched on and off together, and the switch
// between the avatar view and the sky view.
//
// When the effects are fetched: at creation (Awake), or at the first DofON/DofOFF if that comes earlier.
// The saved-state load switches the depth-of-field toggle while the scene is being created, and the
// toggle's listener reaches DofON/DofOFF before this component may have woken; the profiles are scene
// references, set before any component wakes, so the call can fetch them itself. Since every creation
// step of a loaded scene runs before any start step, the volume settings' start (which applies the
// toggle again) always finds the effects, whatever the order of the two components in the scene.
//
// Views: avatar view = `skyCamera` inactive and `buttonS` active; sky view = the other way round.
// ViewSky and ViewPlayer do nothing while the class-wide UIMovingNow is set (nothing sets it today).
// The other rigs are the scene's own: the landscape view follows the orientation switch and the starry
// sky the day cycle's night, each through its ActiveSwitch (docs/render.md, "The island's look").
#pragma once

#include "engine/render/CameraRig.hpp"
#include "engine/render/PostProcessProfile.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class DofController : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    static inline bool UIMovingNow = false;

    engine::EntityRef skyCamera;
    engine::EntityRef buttonS;

    void DofON();
    void DofOFF();
    void ViewSky();
    void ViewPlayer();

    void Awake() override;

    // The five effects in the order DofON sets them (null where a profile has none), for tests and dumps.
    const engine::DepthOfField* Effect(int index) const;

private:
    void FetchEffects();
    void SetModes(engine::DepthOfFieldMode mode);

    engine::Ref<engine::PostProcessVolume> volume;
    engine::DepthOfField* dof = nullptr;
    engine::Ref<engine::CameraRigPostProcessing> volumeSky;
    engine::Ref<engine::CameraRigPostProcessing> volumeSkystar;
    engine::Ref<engine::CameraRigPostProcessing> volumeFishing;
    engine::Ref<engine::CameraRigPostProcessing> volumeStory;
    engine::DepthOfField* dofSky = nullptr;
    engine::DepthOfField* dofSkystar = nullptr;
    engine::DepthOfField* dofFishing = nullptr;
    engine::DepthOfField* dofStory = nullptr;
    bool fetched_ = false;
};

}  // namespace game
