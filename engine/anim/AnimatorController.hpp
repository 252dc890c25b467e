// An animation controller: bool and float parameters, states with a clip length, looping, the sprite
// frames each state shows and animation events, and the transitions between states. It is an asset,
// "controller:NAME" (content/anim/NAME.json, or inline in a scene's "assets"); docs/animation.md has
// the format. Many animators may share one controller.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Arg.hpp"
#include "engine/reflect/FieldContext.hpp"
#include "engine/reflect/Value.hpp"
#include "engine/scene/Asset.hpp"

namespace engine {

struct AnimParameter {
    enum class Type { Bool, Float } type = Type::Bool;
    std::string name;
    bool defaultBool = false;
    float defaultFloat = 0;
};

// An operation called by name on the components of the animator's entity when the clip reaches `time`.
struct AnimEvent {
    float time = 0;
    std::string operation;
    Arg arg;
};

// Which picture a state shows: one list of sprite names, or four directional lists picked by the "X"
// and "Y" floats (walking).
struct AnimFrames {
    float fps = 0;
    std::vector<std::string> sprites;
    std::vector<std::string> up, down, left, right;
    bool directional() const { return !up.empty(); }
};

struct AnimState {
    std::string name;
    float length = 1;
    bool loop = true;
    AnimFrames frames;
    std::vector<AnimEvent> events;  // in time order
};

struct AnimCondition {
    int parameter = -1;
    enum class Test { IsTrue, IsFalse, Greater, Less } test = Test::IsTrue;
    float threshold = 0;
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;  // in clip lengths: 1 is the end of the clip
};

class AnimatorController : public Asset {
public:
    static constexpr const char* kAssetKind = "controller";

    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;

    int FindParameter(std::string_view name) const {  // inline: asked every frame
        for (std::size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].name == name) return static_cast<int>(i);
        return -1;
    }
    int FindState(std::string_view name) const;

    // Builds a controller from its data; each fault goes to `ctx` at its place. Null on any fault.
    static std::shared_ptr<AnimatorController> FromValue(const Value& data, FieldContext& ctx);
};

class Resources;
void RegisterControllerAssets(Resources& resources);

}  // namespace engine
