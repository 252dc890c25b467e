/*
 * Collects input events as they are fed and turns them into one frame's state in a single pass.
 * The feeding calls only append to pending_, so what they report becomes readable once BeginFrame
 * runs. BeginFrame first retires what belonged to the last frame, then replays the queue in the
 * order it was fed and empties it. Touches, held keys and axes carry over between frames, while
 * went-down flags and typed text last for one. Named buttons are translated to keys both when fed
 * and when read, so they keep no state of their own.
 */
#include "engine/input/Input.hpp"

#include <algorithm>

namespace engine {
namespace {

// Indexed by the Key value, so the order must match the enum. A key added without a name here
// would leave a null entry, which KeyFromName must not compare against.
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Space", "Left", "Right", "Up", "Down", "Enter", "Escape", "W", "A", "S", "D", "Backspace", "Delete", "Home", "End"};

}  // namespace

// On an unknown name `out` is left as it was.
bool KeyFromName(std::string_view name, Key& out) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (name == kKeyNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

const char* KeyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

void Input::PointerDown(Vector2 position, int fingerId) {
    pending_.push_back({PendingEvent::Kind::Down, fingerId, position, Key::Space, {}, 0});
}
void Input::PointerMove(Vector2 position, int fingerId) {
    pending_.push_back({PendingEvent::Kind::Move, fingerId, position, Key::Space, {}, 0});
}
void Input::PointerUp(int fingerId) { pending_.push_back({PendingEvent::Kind::Up, fingerId, {}, Key::Space, {}, 0}); }
void Input::KeyDown(Key key) { pending_.push_back({PendingEvent::Kind::KeyDown, 0, {}, key, {}, 0}); }
void Input::KeyUp(Key key) { pending_.push_back({PendingEvent::Kind::KeyUp, 0, {}, key, {}, 0}); }

bool Input::ButtonKey(std::string_view name, Key& key) {
    if (name == "Submit") key = Key::Enter;
    else if (name == "Start") key = Key::Escape;
    else return false;
    return true;
}

bool Input::ButtonDown(std::string_view name) {
    Key key;
    if (!ButtonKey(name, key)) return false;
    KeyDown(key);
    return true;
}

bool Input::ButtonUp(std::string_view name) {
    Key key;
    if (!ButtonKey(name, key)) return false;
    KeyUp(key);
    return true;
}

// The value is stored as given; only the sum in GetAxisRaw is clamped. Other axis names are
// refused and queue nothing.
bool Input::SetAxis(std::string_view name, float value) {
    if (name != "Horizontal" && name != "Vertical") return false;
    pending_.push_back({PendingEvent::Kind::AxisSet, 0, {}, Key::Space, std::string(name), value});
    return true;
}

void Input::Text(std::string_view utf8) {
    pending_.push_back({PendingEvent::Kind::Text, 0, {}, Key::Space, std::string(utf8), 0});
}

void Input::ReleaseAll() { pending_.push_back({PendingEvent::Kind::ReleaseAll, 0, {}, Key::Space, {}, 0}); }

void Input::BeginFrame() {
    // Touches that ended last frame are gone now; the rest become stationary until they move.
    for (int finger : endedFingers_)
        touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                      [finger](const Touch& t) { return t.fingerId == finger; }),
                       touches_.end());
    endedFingers_.clear();
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    keysDown_.fill(false);
    pointerWentDown_ = false;
    typedText_.clear();
    // A claim made during one frame covers exactly the next; clearing claimNext_ makes the waiter
    // ask again.
    claimed_ = claimNext_;
    claimNext_ = false;

    for (auto& e : pending_) {
        // Looked up afresh for each event, because an earlier Down may have grown touches_ and
        // invalidated iterators.
        auto touch = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.fingerId == e.fingerId; });
        switch (e.kind) {
            case PendingEvent::Kind::Down:
                // Lifted and put down again between two frames: the finger is held, not leaving.
                endedFingers_.erase(std::remove(endedFingers_.begin(), endedFingers_.end(), e.fingerId),
                                    endedFingers_.end());
                if (touch == touches_.end()) {
                    touches_.push_back({e.fingerId, e.position, TouchPhase::Began});
                } else {
                    touch->position = e.position;
                    touch->phase = TouchPhase::Began;
                }
                // Checked after the insertion, so a finger that lands on an empty list counts as
                // the primary pointer at once.
                if (touches_.front().fingerId == e.fingerId) {
                    pointerWentDown_ = true;
                    pointerPosition_ = e.position;
                }
                break;
            case PendingEvent::Kind::Move:
                if (touch != touches_.end()) {
                    touch->position = e.position;
                    // A press followed by a move before the same frame still reads as Began, at
                    // the newer position.
                    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
                }
                // With no touches the pointer follows the move anyway, as a hovering mouse does.
                if (touches_.empty() || touches_.front().fingerId == e.fingerId) pointerPosition_ = e.position;
                break;
            case PendingEvent::Kind::Up:
                // The touch stays listed as Ended for this frame, so readers can see it; the next
                // BeginFrame erases it through endedFingers_.
                if (touch != touches_.end() && touch->phase != TouchPhase::Ended) {
                    touch->phase = TouchPhase::Ended;
                    endedFingers_.push_back(e.fingerId);
                }
                break;
            case PendingEvent::Kind::KeyDown:
                // Repeated KeyDown events for a held key don't count as new presses. A press and
                // release within one frame leaves keysDown_ true but keysHeld_ false.
                if (!keysHeld_[Index(e.key)]) keysDown_[Index(e.key)] = true;
                keysHeld_[Index(e.key)] = true;
                break;
            case PendingEvent::Kind::KeyUp: keysHeld_[Index(e.key)] = false; break;
            case PendingEvent::Kind::AxisSet:
                if (e.value == 0) axes_.erase(e.name);
                else axes_[e.name] = e.value;
                break;
            case PendingEvent::Kind::Text: typedText_ += e.name; break;
            case PendingEvent::Kind::ReleaseAll:
                for (auto& t : touches_) {
                    if (t.phase == TouchPhase::Ended) continue;
                    t.phase = TouchPhase::Ended;
                    endedFingers_.push_back(t.fingerId);
                }
                keysHeld_.fill(false);
                axes_.clear();
                break;
        }
    }
    pending_.clear();
}

bool Input::GetButtonDown(std::string_view name) const {
    Key key;
    return ButtonKey(name, key) && GetKeyDown(key);
}

bool Input::GetButton(std::string_view name) const {
    Key key;
    return ButtonKey(name, key) && GetKey(key);
}

float Input::GetAxisRaw(std::string_view name) const {
    float v = 0;
    if (name == "Horizontal") {
        // Each side counts once however many of its keys are held: Right with D gives 1, Right
        // with A gives 0.
        v = static_cast<float>((GetKey(Key::Right) || GetKey(Key::D)) - (GetKey(Key::Left) || GetKey(Key::A)));
    } else if (name == "Vertical") {
        v = static_cast<float>((GetKey(Key::Up) || GetKey(Key::W)) - (GetKey(Key::Down) || GetKey(Key::S)));
    } else {
        return 0;
    }
    // Right held with an axis value of -0.25 gives 0.75; with 0.5 the sum 1.5 is clamped to 1.
    if (auto it = axes_.find(name); it != axes_.end()) v += it->second;
    return std::clamp(v, -1.0f, 1.0f);
}

bool Input::IsPointerOverUI(int fingerId) const {
    if (claimed_) return true;
    if (!pointerOverUi_) return false;
    Vector2 pos = pointerPosition_;
    if (fingerId >= 0) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
        // A finger that isn't listed is over nothing, though a claimed frame has already answered
        // true above.
        if (it == touches_.end()) return false;
        pos = it->position;
    }
    return pointerOverUi_(pos);
}

}  // namespace engine
