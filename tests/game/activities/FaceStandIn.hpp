// A stand-in for the avatar's expression component in the activities' tests: it records each expression
// call with its game time and, like the real one, drops the shared touch blocker when a drink or a
// marshmallow animation ends (after `animationSeconds`).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/interaction/FaceChange.hpp"

namespace activitytest {

class FaceStandIn : public game::FaceChange {
public:
    engine::EntityRef fadePanel;
    float animationSeconds = 2;
    std::vector<std::pair<std::string, double>> calls;

    static void Register(engine::TypeRegistry& registry) {
        registry.Add<FaceStandIn>("FaceStandIn")
            .Field("fadePanel", &FaceStandIn::fadePanel)
            .Field("animationSeconds", &FaceStandIn::animationSeconds)
            .OpFn<void>("FaceSmiling", [](FaceStandIn& f) { f.Note("FaceSmiling"); })
            .OpFn<void>("FaceSmilingOff", [](FaceStandIn& f) { f.Note("FaceSmilingOff"); })
            .OpFn<void>("FaceEating", [](FaceStandIn& f) { f.Note("FaceEating"); })
            .OpFn<void>("Drink", [](FaceStandIn& f) { f.Animate("Drink"); })
            .OpFn<void>("EatMaro", [](FaceStandIn& f) { f.Animate("EatMaro"); });
    }

    // The time of the only call of `name`, or -1 when there was none or more than one.
    double OnlyCall(const std::string& name) const {
        double at = -1;
        int n = 0;
        for (const auto& [what, when] : calls)
            if (what == name) at = when, ++n;
        return n == 1 ? at : -1;
    }

private:
    void Note(const std::string& name) { calls.emplace_back(name, runtime().time().time); }
    void Animate(const std::string& name) {
        Note(name);
        engine::Sequence animation(runtime());
        animation.SetLink(entity());
        animation.AppendInterval(animationSeconds).OnComplete([this] {
            if (fadePanel) fadePanel->SetActive(false);
        });
    }
};

inline void RegisterWithFace(engine::TypeRegistry& registry) {
    game::RegisterAllTypes(registry);
    FaceStandIn::Register(registry);
}

}  // namespace activitytest
