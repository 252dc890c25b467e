// What the kettle and the marshmallow share: a tap logs, raises the touch blocker, punches the prop and,
// once the punch is over, asks the avatar's expression component for its animation. The blocker stays
// up: the expression component, which shares it, drops it when that animation ends, so scene taps stay
// blocked until then.
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "game/interaction/Clickable.hpp"
#include "game/interaction/FaceChange.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class TapTreat : public engine::Component, public Clickable {
public:
    engine::EntityRef fadePanel;
    engine::Ref<FaceChange> faceChange;

    void Clicked() override;

    void Start() override;

protected:
    // `logLine` is written at each tap; `faceOperation` is the expression operation called after the punch.
    TapTreat(std::string logLine, std::string faceOperation)
        : logLine_(std::move(logLine)), faceOperation_(std::move(faceOperation)) {}

    // The two fields and Clicked, for the registration of each prop.
    template <class T, class Builder>
    static void RegisterShared(Builder& builder) {
        builder.Field("fadePanel", &TapTreat::fadePanel).Field("faceChange", &TapTreat::faceChange).Op("Clicked", &T::Clicked);
    }

private:
    std::string logLine_;
    std::string faceOperation_;
};

}  // namespace game
