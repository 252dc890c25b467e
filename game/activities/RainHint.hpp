// The companion label's word while the nut plants wait for rain. A bare plant buds only after a day of
// rain has ended, which nothing on the island shows: with every plant bare and resting no more, and no
// rain since the last day end, the label says so in the island's voice, and gives its usual line back
// as soon as a plant buds or the rain has done its work.
//
// What runs when:
// - Start: the label's scene text is kept as its usual line.
// - Update: the label shows `waitingText` while every plant waits for rain, its usual line otherwise;
//   the text is written only when that changes.
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class Kinomi;
namespace SkyColor {
class MatColorController;
}

class RainHint : public engine::Component {
public:
    engine::Ref<SkyColor::MatColorController> matColorController;
    engine::Ref<Kinomi> kinomi1;
    engine::Ref<Kinomi> kinomi2;
    engine::Ref<Kinomi> kinomi3;
    engine::Ref<engine::Text> label;
    std::string waitingText;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;
    void Update() override;

    // Every plant bare, resting no more, and no rain fallen to wake them.
    bool PlantsWaitForRain() const;

private:
    std::string usualText_;
    bool showing_ = false;
};

}  // namespace game
