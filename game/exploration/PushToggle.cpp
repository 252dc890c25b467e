/*
 * Connects the nine numbered toggles to the type registry and the story through two tables of
 * member pointers, so one loop body serves them all. Each registered pushToggleN operation carries
 * its number into PushToggleNumber, where that number picks both table slots and the name of the
 * story boolean.
 */
#include "game/exploration/PushToggle.hpp"

#include <string>

#include "engine/reflect/TypeRegistry.hpp"

namespace game {
namespace {

using Mirror = bool PushToggle::*;
using ToggleField = engine::Ref<engine::Toggle> PushToggle::*;

// Slot n - 1 holds member n. Both tables must keep this order, or one toggle's state would land in
// another's mirror.
constexpr Mirror kMirrors[PushToggle::kToggleCount] = {
    &PushToggle::pushIt1, &PushToggle::pushIt2, &PushToggle::pushIt3, &PushToggle::pushIt4, &PushToggle::pushIt5,
    &PushToggle::pushIt6, &PushToggle::pushIt7, &PushToggle::pushIt8, &PushToggle::pushIt9};
constexpr ToggleField kToggles[PushToggle::kToggleCount] = {
    &PushToggle::toggle1, &PushToggle::toggle2, &PushToggle::toggle3, &PushToggle::toggle4, &PushToggle::toggle5,
    &PushToggle::toggle6, &PushToggle::toggle7, &PushToggle::toggle8, &PushToggle::toggle9};

}  // namespace

void PushToggle::Register(engine::TypeRegistry& registry) {
    auto builder = registry.Add<PushToggle>("PushToggle");
    builder.Field("flowchart", &PushToggle::flowchart);
    for (int n = 1; n <= kToggleCount; ++n)
        builder.Field("pushIt" + std::to_string(n), kMirrors[n - 1], {.sceneSettable = false});
    for (int n = 1; n <= kToggleCount; ++n) builder.Field("toggle" + std::to_string(n), kToggles[n - 1]);
    // The lambda copies n, because the loop variable is gone by the time an operation is called.
    for (int n = 1; n <= kToggleCount; ++n)
        builder.OpFn<void>("pushToggle" + std::to_string(n), [n](PushToggle& p) { p.PushToggleNumber(n); });
}

void PushToggle::Start() {
    for (Mirror mirror : kMirrors) this->*mirror = false;
}

void PushToggle::PushToggleNumber(int number) {
    if (number < 1 || number > kToggleCount) return;
    const engine::Ref<engine::Toggle>& toggle = this->*kToggles[number - 1];
    // An unset toggle counts as off, so false is still written to the mirror and the story.
    bool on = toggle && toggle->isOn();
    this->*kMirrors[number - 1] = on;
    if (flowchart) flowchart->SetBooleanVariable("T" + std::to_string(number), on);
}

}  // namespace game
