/*
 * Runs a controller as a state machine over time and turns the result into a sprite name. Enter is
 * the single way into a state, for the default state, Play and transitions alike; Step then fires
 * due events, tries transitions and refreshes the sprite. Events may call back into Play while
 * Step is running, so Enter counts entries and the code that sends events compares that count to
 * notice a change of state. Parameter values sit in a float array in the controller's parameter
 * order.
 */
#include "engine/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.hpp"
#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

namespace {
const std::string kNoState;
// Slack for comparing game times, so that something due exactly now is not put off by rounding.
constexpr double kEps = Time::kEpsilon;
}  // namespace

void Animator::Register(TypeRegistry& registry) {
    registry.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Property("state", [](const Animator& a) { return a.GetCurrentStateName(); })
        .Property("stateTime", [](const Animator& a) { return a.stateTime(); })
        .Property("sprite", [](const Animator& a) { return a.currentSprite(); })
        .Op("Play", &Animator::Play);
}

// OnDisable clears system_, so this acts only when the animator is destroyed while still enabled.
Animator::~Animator() {
    if (system_) system_->Remove(*this);
}

// Callers prefix the key with the kind of fault (p:, t:, s:, e:), so a state and a parameter of
// the same name each get their line.
void Animator::WarnOnce(const std::string& key, const std::string& line) {
    if (warned_.insert(key).second) Log(line);
}

void Animator::Awake() { EnsureValues(); }

// Parameters may be set before the animator first wakes (a figure that is still hidden): they then start
// from the defaults there and keep what was set.
void Animator::MakeValues() {
    // Without a controller values_ stays empty, so EnsureValues tries again at the next access.
    if (!controller) return;
    for (const auto& p : controller->parameters)
        values_.push_back(p.type == AnimParameter::Type::Bool ? (p.defaultBool ? 1.0f : 0.0f) : p.defaultFloat);
}

void Animator::OnEnable() {
    system_ = &runtime().system<AnimatorSystem>();
    system_->Add(*this);
    if (controller) Enter(controller->defaultState);
}

void Animator::OnDisable() {
    if (system_) system_->Remove(*this);
    system_ = nullptr;
}

// ---- parameters ----

// Apart from Parameter, which is inline and runs every frame, so that its text work stays off that path.
void Animator::WarnBadParameter(std::string_view name, AnimParameter::Type type, bool found) {
    std::string n(name);
    if (!found) {
        WarnOnce("p:" + n, "anim: " + (controller ? controller->key() : std::string("an animator without a controller")) +
                               " on '" + entity().Path() + "' has no parameter '" + n + "'; ignored");
        return;
    }
    // The name was found, so the controller cannot be null here, unlike in the branch above.
    WarnOnce("t:" + n, "anim: parameter '" + n + "' of " + controller->key() + " is not a " +
                           (type == AnimParameter::Type::Bool ? "bool" : "float") + "; ignored");
}

// ---- states ----

const std::string& Animator::GetCurrentStateName() const {
    return controller && state_ >= 0 ? controller->states[static_cast<std::size_t>(state_)].name : kNoState;
}

void Animator::Play(std::string_view stateName) {
    int s = controller ? controller->FindState(stateName) : -1;
    if (s < 0) {
        WarnOnce("s:" + std::string(stateName), "anim: " + (controller ? controller->key() : std::string("an animator")) +
                                                    " on '" + entity().Path() + "' has no state '" +
                                                    std::string(stateName) + "'; not played");
        return;
    }
    Enter(s);
}

// Needs a controller and a valid state index. The -1 makes events at 0 due in the next FireEvents,
// and the counter rises even when a state is entered again, which comparing state_ would not show.
void Animator::Enter(int state) {
    state_ = state;
    stateStart_ = runtime().time().time;
    lastTime_ = -1;
    ++entries_;
    UpdateSprite(0);
}

void Animator::Step(double now) {
    if (!controller || state_ < 0) return;
    double time = now - stateStart_;
    std::uint64_t entry = entries_;
    FireEvents(lastTime_, time);
    if (entries_ != entry) {
        // An event played another state: its events at 0 belong to this frame too.
        FireEvents(-1, 0);
        // Events at 0 count as done from here on. Returning skips the transitions, because time
        // was measured in the state that has just been left.
        lastTime_ = 0;
        return;
    }
    lastTime_ = time;
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimTransition& t : controller->transitions) {
            bool fromAny = t.from == -1;
            // Pass 0 takes only any-state transitions, pass 1 only those of the current state. An
            // any-state transition into the current state is skipped, or it would restart that
            // state every frame while its conditions hold.
            if (fromAny != (pass == 0) || (!fromAny && t.from != state_) || (fromAny && t.to == state_)) continue;
            if (!Holds(t, time)) continue;
            Enter(t.to);
            FireEvents(-1, 0);
            lastTime_ = 0;
            return;
        }
    UpdateSprite(time);
}

// Fires the events in the window after from, up to and including to; a negative from lets events
// at 0 in. With a looping 1 s clip, an event at 0.25 and a window from 0.9 to 2.3, passes 0 to 2
// are searched and it fires for 1.25 and 2.25.
void Animator::FireEvents(double from, double to) {
    const AnimState& s = controller->states[static_cast<std::size_t>(state_)];
    if (s.events.empty()) return;
    // Collect first: an event may play another state or change this one.
    std::vector<const AnimEvent*> due;
    double length = s.length;
    long first = s.loop && from > 0 ? static_cast<long>(std::floor(from / length)) : 0;
    // The slack must match the test below. If to is a hair under the end of a pass, the next
    // pass's event at 0 is due now; without the slack here, the following step would take it as
    // already fired.
    long last = s.loop ? static_cast<long>(std::floor((to + kEps) / length)) : 0;
    for (long n = first; n <= last; ++n)
        for (const AnimEvent& e : s.events) {
            double at = static_cast<double>(n) * length + e.time;
            if (at <= to + kEps && (from < 0 || at > from + kEps)) due.push_back(&e);
        }
    std::uint64_t entry = entries_;
    for (const AnimEvent* e : due) {
        if (entries_ != entry) return;  // the state changed under us: the rest belongs to a clip no longer playing
        if (runtime().types().SendToEntity(entity(), e->operation, e->arg) == 0)
            WarnOnce("e:" + e->operation, "anim: event '" + e->operation + "' of state '" + s.name + "' in " +
                                              controller->key() + " reached no component on '" + entity().Path() + "'");
    }
}

bool Animator::Holds(const AnimTransition& t, double time) const {
    if (t.hasExitTime) {
        double length = controller->states[static_cast<std::size_t>(state_)].length;
        // Exit time is not wrapped for loops: 1.5 with a 2 s clip is reached at 3 s, in the second
        // pass, and stays reached.
        if (time + kEps < t.exitTime * length) return false;
    }
    for (const AnimCondition& c : t.conditions) {
        float v = values_[static_cast<std::size_t>(c.parameter)];
        // Both float tests are strict, so a value equal to the threshold passes neither.
        bool ok = c.test == AnimCondition::Test::IsTrue    ? v != 0
                  : c.test == AnimCondition::Test::IsFalse ? v == 0
                  : c.test == AnimCondition::Test::Greater ? v > c.threshold
                                                           : v < c.threshold;
        if (!ok) return false;
    }
    return true;
}

void Animator::UpdateSprite(double time) {
    const AnimState& s = controller->states[static_cast<std::size_t>(state_)];
    const AnimFrames& f = s.frames;
    const std::vector<std::string>* list = &f.sprites;
    if (f.directional()) {
        int xi = controller->FindParameter("X");
        int yi = controller->FindParameter("Y");
        // A controller without the parameter reads as 0, which leaves the facing to the other axis
        // or unchanged.
        float x = xi >= 0 ? values_[static_cast<std::size_t>(xi)] : 0.0f;
        float y = yi >= 0 ? values_[static_cast<std::size_t>(yi)] : 0.0f;
        if (x != 0 || y != 0) {
            if (std::fabs(x) >= std::fabs(y)) facing_ = x > 0 ? Facing::Right : Facing::Left;
            else facing_ = y > 0 ? Facing::Up : Facing::Down;
        }
        list = facing_ == Facing::Up ? &f.up : facing_ == Facing::Down ? &f.down : facing_ == Facing::Left ? &f.left : &f.right;
    }
    if (list->empty()) {
        ShowSprite(nullptr);
        return;
    }
    // At 10 fps, 0.45 s gives frame 4; with four sprites a loop shows sprite 0 and a one-shot
    // holds sprite 3. Loops wrap by the number of sprites, not by the clip's length, so these four
    // repeat every 0.4 s even in a 1 s clip.
    long frame = static_cast<long>(std::floor(time * f.fps + kEps));
    long count = static_cast<long>(list->size());
    frame = s.loop ? frame % count : std::min(frame, count - 1);
    // Pass the element itself, not a copy: ShowSprite compares addresses.
    ShowSprite(&(*list)[static_cast<std::size_t>(frame)]);
}

void Animator::ShowSprite(const std::string* name) {
    // Most steps show the frame the last one did: the name is copied only when it changes. The source
    // is recognised by its place in the controller, which is held until then so the place stays its own.
    if (name == spriteSource_ && controller == spriteController_) return;
    spriteSource_ = name;
    spriteController_ = controller;
    if (name) sprite_ = *name;
    else sprite_.clear();
}

}  // namespace engine
