// The animator: plays one controller on its entity (layer 0 only). Game code sets its parameters and
// asks for its current state; the renderer reads the sprite it shows.
//
// Scene form: {"type": "Animator", "fields": {"controller": "controller:avatar"}}
//
// When things happen (the animator system steps every active animator at the end of the frame, after
// LateUpdate, with game time, so a parameter set in Update takes effect in the same frame):
// - A state's time is game time since the frame in which it was entered (0 in that frame).
// - Each step first fires the events of the current state whose time the state time has reached since
//   the last step (an event fires in the first frame whose state time reaches it; events at 0 fire in
//   the frame the state is entered; a looping state fires its events again on every pass), then takes
//   at most one transition: any-state transitions first, then those from the current state, each in
//   file order; the first whose conditions all hold and whose exit time (in clip lengths) has passed
//   wins. The new state starts at time 0 and fires its events at 0 in the same step.
// - Events call the operation by name on every component of this entity that has it
//   (TypeRegistry::SendToEntity). An event that reaches no component is logged once.
// - Play(name) enters the state at once (again from 0 when it is the current one); its events at 0
//   fire in this frame's step.
// - Re-enabling an animator starts it again in the default state; parameters keep their values.
// - Unknown parameter and state names are ignored and logged once each. Parameters may be set and read
//   before the animator first wakes (on an entity that starts inactive); they keep those values.
//
// What the renderer reads: currentSprite(), the name of the sprite asset ("sprite:" + name) the state
// shows now, or "" when the state has no frames (the renderer then keeps the entity's own sprite).
// Directional frames pick up, down, left or right from the "X" and "Y" floats: the larger of |X| and
// |Y| decides (X on a tie), its sign the side (Y > 0 is up); at (0, 0) the last direction stays.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class AnimatorSystem;
class TypeRegistry;

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;

    static void Register(TypeRegistry& registry);

    // Inline, with the look-up: game code sets parameters every frame, and in the browser build each call
    // passing a name costs a copy of it on the stack.
    void SetBool(std::string_view name, bool value) {
        int p = Parameter(name, AnimParameter::Type::Bool);
        if (p >= 0) values_[static_cast<std::size_t>(p)] = value ? 1.0f : 0.0f;
    }
    bool GetBool(std::string_view name) {
        int p = Parameter(name, AnimParameter::Type::Bool);
        return p >= 0 && values_[static_cast<std::size_t>(p)] != 0;
    }
    void SetFloat(std::string_view name, float value) {
        int p = Parameter(name, AnimParameter::Type::Float);
        if (p >= 0) values_[static_cast<std::size_t>(p)] = value;
    }
    float GetFloat(std::string_view name) {
        int p = Parameter(name, AnimParameter::Type::Float);
        return p >= 0 ? values_[static_cast<std::size_t>(p)] : 0.0f;
    }

    void Play(std::string_view stateName);
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return GetCurrentStateName() == stateName; }
    // Seconds in the current state as of the last step.
    double stateTime() const { return lastTime_ < 0 ? 0 : lastTime_; }
    const std::string& currentSprite() const { return sprite_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

    // Called by the animator system.
    void Step(double now);

private:
    enum class Facing { Down, Up, Left, Right };

    void EnsureValues() {
        if (values_.empty()) MakeValues();
    }
    void MakeValues();
    int Parameter(std::string_view name, AnimParameter::Type type) {
        EnsureValues();
        int p = controller ? controller->FindParameter(name) : -1;
        if (p >= 0 && controller->parameters[static_cast<std::size_t>(p)].type == type) return p;
        WarnBadParameter(name, type, p >= 0);
        return -1;
    }
    [[gnu::noinline, gnu::cold]] void WarnBadParameter(std::string_view name, AnimParameter::Type type, bool found);
    void Enter(int state);
    void FireEvents(double from, double to);
    bool Holds(const AnimTransition& t, double time) const;
    void UpdateSprite(double time);
    void ShowSprite(const std::string* name);  // a frame name in the controller, or null for none
    void WarnOnce(const std::string& key, const std::string& line);

    int state_ = -1;
    double stateStart_ = 0;
    double lastTime_ = -1;   // state time of the last step; -1 before the first one in this state
    std::uint64_t entries_ = 0;
    std::vector<float> values_;  // by parameter index; bools as 0 or 1
    Facing facing_ = Facing::Down;
    std::string sprite_;
    const std::string* spriteSource_ = nullptr;  // where sprite_ was copied from
    std::shared_ptr<AnimatorController> spriteController_;  // and the controller that holds it
    AnimatorSystem* system_ = nullptr;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
