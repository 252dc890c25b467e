/*
 * Drives the stamina gauges and number labels from plain numeric fields. Start looks up the two
 * slider components; after that each Update feeds the gauges, refills the stamina, derives its
 * whole-number form and rewrites the labels that differ. The count and spend operations only alter
 * numbers and flush the store, so their results reach the labels at the next Update. Both they and
 * the per-harvest increases go through one saturating add.
 */
#include "game/core/Counter.hpp"

#include <climits>
#include <cmath>
#include <fmt/format.h>

#include "engine/app/Log.hpp"
#include "engine/reflect/NumberText.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace game {
namespace {

// A harvest or catch adds only while the count is at most this.
constexpr int kCountLimit = 999998;

// Refreshed every frame, while the figures change now and then: a label that already reads so keeps its text.
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label && label->text != text) label->SetText(text);
}

void ShakeGauge(const engine::EntityRef& gauge) {
    engine::Entity* e = gauge.get();
    if (!e) return;
    engine::TweenShakePosition(e->transform(), {.duration = 0.5f, .strength = engine::Uniform(10), .vibrato = 20,
                                                .randomness = 1, .snapping = false, .fadeOut = true});
}

// floor(hp) as an int; a stamina beyond the int range (a damaged "Hp" or "MaxHp" in the store) stops at
// its end and NaN shows 0, instead of an undefined conversion.
int FloorToInt(float value) {
    // NaN fails both range comparisons below, so it has to leave before the cast.
    if (std::isnan(value)) return 0;
    // Floor differs from a plain cast below zero: -0.5 becomes -1, not 0. Double holds both int
    // limits exactly, which float does not.
    double whole = std::floor(static_cast<double>(value));
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}

}  // namespace

// The 64-bit sum of two ints cannot overflow, so the range is tested after adding: INT_MAX + 1 is
// formed exactly, then returned as INT_MAX.
int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

void Counter::Register(engine::TypeRegistry& registry) {
    registry.Add<Counter>("Counter")
        .Field("hp", &Counter::hp)
        .Field("hpint", &Counter::hpint, {.sceneSettable = false})
        .Field("hpTime", &Counter::hpTime)
        .Field("maxHp", &Counter::maxHp)
        .Field("hpSlider", &Counter::hpSlider, {.sceneSettable = false})
        .Field("slider", &Counter::slider)
        .Field("hpSlider2", &Counter::hpSlider2, {.sceneSettable = false})
        .Field("slider2", &Counter::slider2)
        .Field("ScoreHpText", &Counter::ScoreHpText)
        .Field("ScoreHpText2", &Counter::ScoreHpText2)
        .Field("maxHpText", &Counter::maxHpText)
        .Field("maxHpText2", &Counter::maxHpText2)
        .Field("scoreKinomi", &Counter::scoreKinomi)
        .Field("addKinomi", &Counter::addKinomi)
        .Field("ScoreKinomiText", &Counter::ScoreKinomiText)
        .Field("scoreFish", &Counter::scoreFish)
        .Field("addFish", &Counter::addFish)
        .Field("ScoreFishText", &Counter::ScoreFishText)
        .Field("ScoreFishText2", &Counter::ScoreFishText2)
        .Op("NoHp", &Counter::NoHp)
        .Op("AddMaxHp", &Counter::AddMaxHp)
        .Op("AddGetKinomi", &Counter::AddGetKinomi)
        .Op("AddGetFish", &Counter::AddGetFish)
        .Op("CountKinomi", &Counter::CountKinomi)
        .Op("UseKinomi", &Counter::UseKinomi)
        .Op("CountFish", &Counter::CountFish)
        .Op("UseFish", &Counter::UseFish);
}

void Counter::Start() {
    // An unset gauge entity leaves its slider null, and Update passes over it.
    hpSlider = slider ? slider->GetComponent<engine::Slider>() : nullptr;
    hpSlider2 = slider2 ? slider2->GetComponent<engine::Slider>() : nullptr;
}

void Counter::Update() {
    // The gauges show the stamina as it stood before this frame's refill.
    for (const auto* gauge : {&hpSlider, &hpSlider2}) {
        if (!*gauge) continue;
        (*gauge)->SetValue(hp);
        (*gauge)->SetMaxValue(maxHp);
    }
    // The cap is tested before the step, so the last refill can end slightly above maxHp: 99.99
    // with hpTime 1 and a 0.03 s frame gives 100.02, shown as 100, and refilling then stops.
    if (hp < maxHp) hp += runtime().time().deltaTime * hpTime;
    // GetHpInt returns this copy, so a change made to hp elsewhere shows there only after the next
    // Update.
    hpint = FloorToInt(hp);
    std::string hpText = fmt::format("{}", hpint);
    std::string maxText = engine::FormatGeneral(maxHp);
    SetLabel(ScoreHpText, hpText);
    SetLabel(ScoreHpText2, hpText);
    SetLabel(maxHpText, maxText);
    SetLabel(maxHpText2, maxText);
    SetLabel(ScoreKinomiText, fmt::format("{}", scoreKinomi));
    std::string fishText = fmt::format("{}", scoreFish);
    SetLabel(ScoreFishText, fishText);
    SetLabel(ScoreFishText2, fishText);
}

void Counter::NoHp() {
    ShakeGauge(slider);
    ShakeGauge(slider2);
}

// Only the cap moves; hp climbs to a higher one through Update's refill and is not cut down to a
// lower one.
void Counter::AddMaxHp(int addMaxHp) { maxHp += static_cast<float>(addMaxHp); }
void Counter::AddGetKinomi(int addGetKinomi) { addKinomi = SaturatingAdd(addKinomi, addGetKinomi); }
void Counter::AddGetFish(int addGetFish) { addFish = SaturatingAdd(addFish, addGetFish); }

void Counter::CountKinomi() {
    // The limit is checked against the count before adding, not the result: 999998 with addKinomi
    // 5 still becomes 1000003, and the next call does nothing.
    if (scoreKinomi > kCountLimit) return;
    scoreKinomi = SaturatingAdd(scoreKinomi, addKinomi);
    engine::Log(fmt::format("きのみを{}個手に入れ合計{}個になった", addKinomi, scoreKinomi));
    Flush();
}

void Counter::UseKinomi(int useKinomi) {
    if (scoreKinomi < useKinomi) return;
    // Negating INT_MIN would overflow an int, so INT_MAX stands in for it. The check above lets an
    // exact amount through: 5 nuts minus 5 leaves 0.
    scoreKinomi = SaturatingAdd(scoreKinomi, useKinomi == INT_MIN ? INT_MAX : -useKinomi);
    Flush();
}

void Counter::CountFish() {
    // The same entry limit as for nuts, tested before this catch is added.
    if (scoreFish > kCountLimit) return;
    scoreFish = SaturatingAdd(scoreFish, addFish);
    engine::Log(fmt::format("さかなを{}匹手に入れ合計{}匹になった", addFish, scoreFish));
    Flush();
}

void Counter::UseFish(int useFish) {
    if (scoreFish < useFish) return;
    scoreFish = SaturatingAdd(scoreFish, useFish == INT_MIN ? INT_MAX : -useFish);
    Flush();
}

void Counter::Flush() { engine::SettingsStore::Of(runtime()).Flush(); }

}  // namespace game
