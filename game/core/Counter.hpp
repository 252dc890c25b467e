// The one owner of the player's three resources: stamina (refilling every frame up to its cap), tree nuts
// and fish. It drives the two stamina gauges and the number labels; it never writes its values into the
// settings store itself (the saved-state component loads and saves them), the count operations only flush.
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Slider;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class Counter : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    float hp = 100;
    float hpTime = 1;
    float maxHp = 100;
    engine::EntityRef slider;
    engine::EntityRef slider2;
    int scoreKinomi = 0;
    int addKinomi = 1;
    int scoreFish = 0;
    int addFish = 1;

    // Feedback for too little stamina: both gauges shake; no value changes.
    void NoHp();
    void AddMaxHp(int addMaxHp);
    void AddGetKinomi(int addGetKinomi);
    void AddGetFish(int addGetFish);
    // One harvest's worth of nuts: adds addKinomi while the count is at most 999998, logs, flushes.
    void CountKinomi();
    // Spends only when the whole amount is there; then flushes. Otherwise nothing.
    void UseKinomi(int useKinomi);
    void CountFish();
    void UseFish(int useFish);

    int GetHpInt() const { return hpint; }

    void Start() override;
    void Update() override;

private:
    void Flush();

    int hpint = 0;
    engine::Ref<engine::Slider> hpSlider;
    engine::Ref<engine::Slider> hpSlider2;
    engine::Ref<engine::Text> ScoreHpText;
    engine::Ref<engine::Text> ScoreHpText2;
    engine::Ref<engine::Text> maxHpText;
    engine::Ref<engine::Text> maxHpText2;
    engine::Ref<engine::Text> ScoreKinomiText;
    engine::Ref<engine::Text> ScoreFishText;
    engine::Ref<engine::Text> ScoreFishText2;
};

// Adds without overflow: a sum past the 32-bit range stops at its end.
int SaturatingAdd(int a, int b);

}  // namespace game
