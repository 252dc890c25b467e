// A fishing trip: the avatar walks from the fire to the shore, the view blends to the fishing camera, the
// rod is cast and fish swim in from the spawn area towards the hook; the catch control shows while a fish
// is on the hook; the stop control ends the trip and walks the avatar back. Bound to UI controls:
// MoveToFish (start), CatchingFish (catch), ReturnToFire (stop).
//
// The timeline, from MoveToFish at t = 0: the walk out takes 5 s (linear); at arrival
// (FinishMoveToFish2) the fishing camera comes on and the spawning routine starts (or resumes); the cast
// (FinishMoveToFish) is at 7 s, the fish-count panel fades in to alpha 0.4 from 9 s, the stop panel from
// 10 s, and the stop control is usable from 11 s. A catch reels the float in (1 s jump), shows the empty
// line (DeleteFish, 1 s) and recasts. ReturnToFire reels up (1 s jump), then ReturnToFire2 walks back
// (5 s, linear) to FinishReturnToFire.
//
// A stop drops every catch that is still being reeled in and its pending recast, so a trip always ends
// with the rod, the float and the catch control hidden.
//
// The spawning routine is made once, at start, and only ever stopped and resumed: it always stops while
// waiting, so a resumed one spawns a fish at once. The first trip's first fish comes after one wait;
// every later trip's first fish comes the moment the avatar reaches the shore.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Template.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/Counter.hpp"
#include "game/menus/UIMove.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class FishingHari;

class Fishing : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    engine::Ref<UIMove> uiMove;
    engine::EntityRef fadePanel;
    engine::EntityRef openbutton;
    engine::Ref<engine::Image> opButton;
    engine::EntityRef stopPanel;
    engine::Ref<engine::Button> stopButton;
    bool stopFishing = false;
    engine::EntityRef getFishbutton;
    engine::EntityRef FishCountPanel;
    engine::Ref<Counter> counter;
    float needHp = 0;
    engine::EntityRef posFirewatch;
    engine::EntityRef posFishing;
    engine::EntityRef CMcamera;
    engine::EntityRef player;
    engine::EntityRef visual;
    engine::Ref<engine::Animator> animator;
    engine::EntityRef playerUI;
    engine::Ref<engine::Animator> UIanimator;
    engine::EntityRef turizao;
    engine::Ref<engine::Animator> Saoanimator;
    engine::EntityRef uki;
    engine::EntityRef ukiPos;
    engine::EntityRef ukiThrowPos;
    engine::Ref<FishingHari> fishingHari;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::AudioSource> audioSource;
    engine::RoutineObject spawnRoutine;

    void MoveToFish();
    void FinishMoveToFish2();
    void FinishMoveToFish();
    void Sound1();
    void CatchingFish();
    void DeleteFish();
    void ReturnToFire();
    void ReturnToFire2();
    void FinishReturnToFire();

    void Start() override;
    void Update() override;

private:
    engine::Routine SpawnFish();
    void SpawnOneFish();
    void ShowOnFloat(const std::shared_ptr<engine::Sprite>& sprite);
    void PlayWithRandomPitch(const std::shared_ptr<engine::AudioClip>& clip);
    engine::Tween FloatJump(const engine::EntityRef& marker);
    void KeepUnderWay(const engine::Tween& tween);

    std::shared_ptr<engine::Sprite> spuki;
    std::shared_ptr<engine::Sprite> spfish;
    std::shared_ptr<engine::Sprite> spmu;
    std::shared_ptr<engine::AudioClip> audio1;
    std::shared_ptr<engine::AudioClip> audio2;
    float pitchRange = 0.1f;
    engine::TemplateRef fishTemplate;
    engine::Ref<engine::Transform> target;
    float minValue = 0;
    float maxValue = 0;
    engine::EntityRef spawnObj;

    // Reels and recasts of catches still under way; a stop kills them.
    std::vector<engine::Tween> catchesUnderWay;
};

}  // namespace game
