// A nut plant by the fire. It grows empty -> bud -> flower -> fruit on its own timers once a cycle has
// begun, begins a cycle only while the day cycle's kinomiFlag is up, and a tap on the fruit spends
// stamina for nuts. Its stage (growLv) is loaded by the saved state before Start and saved from there.
//
// What runs when:
// - Start: the sprite renderer is fetched; a saved stage 1, 2 or 3 re-enters that stage (with its pop and
//   a fresh timer) and counts as a cycle under way, so no second bud starts over it.
// - Update: with the flag up, no cycle under way and no ripe fruit, a new bud starts (growtoTubomi).
// - Every stage change pops the plant: scale 1.5 at once, back to 1 over 0.5 s (out-bounce).
// - growtoTubomi -> growtoFlower 10 s after its pop ends -> growtoKinomi 20 s after that pop ends: 31 s.
//   The fruit can be picked from the moment it shows.
// - Clicked: log, tap punch; with ripe fruit and hp strictly above needHp, hp drops by needHp and the
//   counter counts the nuts, the plant's audio source plays (if it has one: the harvest is heard), then
//   the pop runs with a 0.5 s fade to clear, and GetKinomi follows. Fruit
//   stays pickable until then, so a second tap during that half second is a second harvest.
// - GetKinomi: empty stage, opaque again, and 20 s later the plant may start a new cycle.
#pragma once

#include <memory>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/interaction/Clickable.hpp"

namespace engine {
class Sprite;
class SpriteRenderer;
class TypeRegistry;
}  // namespace engine

namespace game {

class Counter;
namespace SkyColor {
class MatColorController;
}

class Kinomi : public engine::Component, public Clickable {
public:
    engine::Ref<SkyColor::MatColorController> matColorController;
    bool growingNow = false;
    bool canGetKinomi = false;
    engine::Ref<Counter> counter;
    float needHp = 0;
    int growLv = 0;

    static void Register(engine::TypeRegistry& registry);

    void Clicked() override;
    void growtoTubomi();
    void growtoFlower();
    void growtoKinomi();
    void GetKinomi();

    void Start() override;
    void Update() override;

private:
    void ShowStage(const std::shared_ptr<engine::Sprite>& sprite, int level);
    // Scale 1.5 at once, then back to 1 over 0.5 s with out-bounce; more may be placed after it.
    engine::Sequence StartPop();
    void Pop(float waitAfter, void (Kinomi::*then)());

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<engine::Sprite> mu;
    std::shared_ptr<engine::Sprite> tubomi;
    std::shared_ptr<engine::Sprite> flower;
    std::shared_ptr<engine::Sprite> mi;
};

}  // namespace game
