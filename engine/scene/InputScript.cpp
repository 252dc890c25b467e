/*
 * Drives the game from a text script of timed input lines. ParseInputScript turns the lines into
 * InputEvents sorted by time, and InputScriptPlayer feeds them to the runtime as frames pass.
 * FeedFrame first lets go of what earlier events pressed, then applies the events whose time has
 * come. Taps, presses and keys therefore queue their own release in releases_, while touches are
 * released by the script. Operation calls are queued to run inside the frame, and problems met
 * while playing go through Fail, which keeps the first one.
 */
#include "engine/scene/InputScript.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "engine/app/Log.hpp"
#include "engine/reflect/NumberText.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {
namespace {

// Gives a view into the same characters, so the script text must outlive it. Stripping '\r' lets
// lines that end in "\r\n" parse like the others.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Takes the first word off s and leaves the remainder trimmed, so s.empty() afterwards means
// nothing more is on the line. With nothing left the word is empty, which callers treat as a
// missing argument. From "0.5 tap UI/Menu" it returns "0.5" and leaves "tap UI/Menu".
std::string_view NextWord(std::string_view& s) {
    s = Trim(s);
    auto end = s.find_first_of(" \t");
    std::string_view w = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : Trim(s.substr(end));
    return w;
}

// Removes one pair of matching quotes. The length check keeps a lone quote character from counting
// as both ends, and backslashes have no special meaning.
std::string Unquote(std::string_view s) {
    if (s.size() >= 2 && ((s.front() == '"' && s.back() == '"') || (s.front() == '\'' && s.back() == '\'')))
        return std::string(s.substr(1, s.size() - 2));
    return std::string(s);
}

bool ParseNumber(std::string_view w, float& out) { return ParseFloat(w, out); }

// The keys a script may name, those the game reads as keys; Enter and Escape reach it as named inputs.
bool IsScriptKey(std::string_view name) {
    for (const char* key : {"Space", "Left", "Right", "Up", "Down", "Backspace", "Delete", "Home", "End"})
        if (name == key) return true;
    return false;
}

// An optional finger id: the rest of the line is empty or one whole number from 0 to 9.
bool ParseFinger(std::string_view& rest, int& finger) {
    // A line that names no finger means finger 0, the same one that tap and tap-screen use.
    finger = 0;
    if (rest.empty()) return true;
    long long f;
    if (!ParseInt64(NextWord(rest), f) || f < 0 || f > 9) return false;
    finger = static_cast<int>(f);
    // Something left after the number is an error: "3 4" reads 3 and then fails because "4"
    // remains.
    return rest.empty();
}

}  // namespace

// Tries the narrowest reading first: bool, whole number, float, then string. So 3 becomes an Int,
// 3.5 a Float, and 3000000000, which is beyond 32 bits, stays a String. Whole numbers must be
// tried before floats, or 3 would come out as a Float.
Arg ParseArgText(std::string_view text) {
    text = Trim(text);
    if (text == "true") return Arg::Bool(true);
    if (text == "false") return Arg::Bool(false);
    long long i;
    if (ParseInt64(text, i)) {
        if (i >= INT32_MIN && i <= INT32_MAX) return Arg::Int(static_cast<int>(i));
        return Arg::String(std::string(text));  // as written: its parameter decides whether it fits
    }
    float f;
    if (ParseFloat(text, f)) return Arg::Float(f);
    return Arg::String(Unquote(text));
}

// Stops at the first bad line and returns false with its number and message in error; out then
// holds the events of the lines before it, still unsorted. Lines are counted from 1, blank and
// comment lines included, so the numbers match what an editor shows.
bool ParseInputScript(std::string_view text, std::vector<InputEvent>& out, InputScriptError& error) {
    out.clear();
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        // Without a final newline nl is npos; substr then takes all that is left and text becomes
        // empty, which ends the loop after this line.
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // A '#' starts a comment unless it is inside typed text (the text action takes the rest as is).
        std::string_view rest = Trim(line);
        if (rest.empty() || rest.front() == '#') continue;
        auto fail = [&](std::string msg) {
            error = {lineNo, std::move(msg)};
            return false;
        };
        InputEvent e;
        e.line = lineNo;
        std::string_view timeWord = NextWord(rest);
        double t;
        if (!ParseDouble(timeWord, t) || t < 0) return fail("'" + std::string(timeWord) + "' is not a time in seconds");
        e.time = t;
        std::string_view action = NextWord(rest);
        if (action != "text") {
            if (auto hash = rest.find('#'); hash != std::string_view::npos) rest = Trim(rest.substr(0, hash));
        }
        auto needNoMore = [&]() { return rest.empty(); };
        if (action == "tap") {
            e.action = InputEvent::Action::Tap;
            e.path = std::string(NextWord(rest));
            if (e.path.empty()) return fail("tap needs an entity path");
            if (!e.path.empty() && e.path.front() == '@') e.path.erase(0, 1);
            if (!needNoMore()) return fail("tap takes one entity path");
        } else if (action == "tap-screen") {
            e.action = InputEvent::Action::TapScreen;
            // The || operators run left to right, so X is taken before Y, and the check for
            // leftovers comes after both.
            if (!ParseNumber(NextWord(rest), e.x) || !ParseNumber(NextWord(rest), e.y) || !needNoMore())
                return fail("tap-screen takes two numbers, X and Y in reference pixels");
        } else if (action == "touch-down" || action == "touch-move") {
            e.action = action == "touch-down" ? InputEvent::Action::TouchDown : InputEvent::Action::TouchMove;
            if (!ParseNumber(NextWord(rest), e.x) || !ParseNumber(NextWord(rest), e.y) || !ParseFinger(rest, e.finger))
                return fail(std::string(action) + " takes X and Y in reference pixels and an optional finger, 0 to 9");
        } else if (action == "touch-up") {
            e.action = InputEvent::Action::TouchUp;
            if (!ParseFinger(rest, e.finger)) return fail("touch-up takes an optional finger, 0 to 9");
        } else if (action == "press") {
            e.action = InputEvent::Action::Press;
            e.name = std::string(NextWord(rest));
            if ((e.name != "Submit" && e.name != "Start") || !needNoMore())
                return fail("press takes a named input: Submit or Start");
        } else if (action == "key" || action == "hold") {
            e.action = action == "key" ? InputEvent::Action::Key : InputEvent::Action::Hold;
            e.name = std::string(NextWord(rest));
            if (!IsScriptKey(e.name))
                return fail("unknown key '" + e.name +
                            "'; keys are Space, Left, Right, Up, Down, Backspace, Delete, Home, End (Enter and Escape are "
                            "'press Submit' and 'press Start')");
            // The seconds are read only for hold. With key, a number stays in rest and is refused
            // by the check below.
            if (e.action == InputEvent::Action::Hold && (!ParseNumber(NextWord(rest), e.value) || e.value < 0))
                return fail("hold takes a key and a number of seconds");
            if (!needNoMore()) return fail(std::string(action) + " takes " + (e.action == InputEvent::Action::Key ? "one key" : "a key and seconds"));
        } else if (action == "axis") {
            e.action = InputEvent::Action::Axis;
            e.name = std::string(NextWord(rest));
            if (e.name != "Horizontal" && e.name != "Vertical") return fail("axis takes Horizontal or Vertical and a value");
            if (!ParseNumber(NextWord(rest), e.value) || e.value < -1 || e.value > 1 || !needNoMore())
                return fail("axis value must be a number from -1 to 1");
        } else if (action == "text") {
            e.action = InputEvent::Action::Text;
            // rest is already trimmed, so spaces at either end of the typed text need quotes
            // around it. A '#' is typed as it stands.
            e.text = Unquote(rest);
        } else if (action == "call") {
            e.action = InputEvent::Action::Call;
            e.path = std::string(NextWord(rest));
            // The leading '@' is optional: "@UI/Menu" and "UI/Menu" name the same entity, since
            // FindPath is given the path without it.
            if (!e.path.empty() && e.path.front() == '@') e.path.erase(0, 1);
            e.name = std::string(NextWord(rest));
            auto dot = e.name.find('.');
            if (e.path.empty() || dot == std::string::npos || dot == 0 || dot + 1 == e.name.size())
                return fail("call takes an entity path, Component.Operation and an optional argument");
            // Everything after the operation is one argument, spaces included. It is kept as text
            // and turned into an Arg when the call runs, because a value like @UI/Panel has to be
            // looked up in the scene of that moment.
            if (!rest.empty()) {
                e.hasArg = true;
                e.argText = std::string(rest);
            }
        } else if (action == "pause" || action == "resume" || action == "focus-lost" || action == "focus-gained" ||
                   action == "quit") {
            e.action = action == "pause"          ? InputEvent::Action::Pause
                       : action == "resume"       ? InputEvent::Action::Resume
                       : action == "focus-lost"   ? InputEvent::Action::FocusLost
                       : action == "focus-gained" ? InputEvent::Action::FocusGained
                                                  : InputEvent::Action::Quit;
            if (!needNoMore()) return fail(std::string(action) + " takes no arguments");
        } else {
            return fail("unknown action '" + std::string(action) +
                        "'; expected tap, tap-screen, touch-down, touch-move, touch-up, press, key, hold, axis, text, call, pause, resume, focus-lost, "
                        "focus-gained or quit");
        }
        out.push_back(std::move(e));
    }
    // Lines may be written in any time order. The sort is stable, so events with equal times are
    // fed in the order of their lines, for example a touch-down before a touch-move.
    std::stable_sort(out.begin(), out.end(), [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return true;
}

// The events must already be in time order, as ParseInputScript leaves them: nothing is sorted
// here, and FeedFrame stops at the first event that is still to come.
InputScriptPlayer::InputScriptPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}

// Meant to be called once per frame with times that do not go backwards, since a release with a
// frame count loses one count per call.
void InputScriptPlayer::FeedFrame(Runtime& runtime, double frameTime) {
    Input& input = runtime.input();
    // Releases first: a press fed last frame goes up now, before anything new goes down.
    for (auto it = releases_.begin(); it != releases_.end();) {
        // A release waits either for frames or for a time. With frames at 1, as a tap queues it,
        // the next call counts it to 0 and it is due. With frames at 0 the time decides: a 0.5
        // second hold fed at 2.0 goes up in the first frame that reaches 2.5, less the epsilon.
        bool due = it->frames > 0 ? --it->frames == 0 : frameTime + Time::kEpsilon >= it->time;
        if (!due) {
            ++it;
            continue;
        }
        if (it->kind == Release::Kind::Pointer) input.PointerUp(0);
        else input.KeyUp(static_cast<Key>(it->key));
        // erase returns the entry after the removed one, so the loop must not step forward here as
        // well.
        it = releases_.erase(it);
    }
    // A long frame may cover several events, and all that have come due are applied now, in order.
    // The epsilon keeps rounding in the frame time from delaying an event by a frame.
    while (next_ < events_.size() && events_[next_].time <= frameTime + Time::kEpsilon) {
        Apply(runtime, events_[next_], frameTime);
        ++next_;
    }
}

// Each problem is logged, but failure_ keeps the first, since later ones may merely follow from
// it. Playback goes on.
void InputScriptPlayer::Fail(const InputEvent& e, const std::string& message) {
    Log(fmt::format("input line {}: {}", e.line, message));
    if (!failure_) failure_ = InputScriptError{e.line, message};
}

// Runs from the queue at frame start, not from Apply, so the entity and component are looked up as
// they are then. An entity that an earlier queued call has created can be found.
void InputScriptPlayer::Call(Runtime& runtime, const InputEvent& e) {
    auto report = [&](const std::string& msg) { Fail(e, msg); };
    Entity* target = runtime.scene().FindPath(e.path);
    if (!target) return report("no entity at '" + e.path + "'");
    auto dot = e.name.find('.');
    std::string type = e.name.substr(0, dot), op = e.name.substr(dot + 1);
    Component* c = target->GetComponentByTypeName(type);
    if (!c) return report("entity '" + e.path + "' has no " + type);
    Arg arg = e.hasArg ? ParseArgText(e.argText) : Arg::None();
    // A string that starts with '@' stands for an entity: "@UI/Panel" is looked up as "UI/Panel"
    // and passed as a reference. When nothing is there, the call is reported and not made.
    if (arg.kind == ArgKind::String && !arg.s.empty() && arg.s[0] == '@') {
        Entity* a = runtime.scene().FindPath(arg.s.substr(1));
        if (!a) return report("no entity at '" + arg.s.substr(1) + "'");
        arg = Arg::Entity(EntityRef(a));
    }
    std::string why;
    if (!runtime.types().Invoke(*c, op, arg, &why)) report(why);
}

void InputScriptPlayer::Add(std::vector<InputEvent> events) {
    // Events already fed stay fed; the new ones join the rest in time order.
    std::vector<InputEvent> rest(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end());
    // Cuts the list back to the events already fed, so next_ stays right and points at the first
    // of the merged rest.
    events_.resize(next_);
    for (auto& e : events) rest.push_back(std::move(e));
    // The waiting events were put in first, so with equal times they stay ahead of the added ones.
    // An added event whose time has passed is fed at the next FeedFrame.
    std::stable_sort(rest.begin(), rest.end(), [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    for (auto& e : rest) events_.push_back(std::move(e));
}

void InputScriptPlayer::Apply(Runtime& runtime, const InputEvent& e, double frameTime) {
    Input& input = runtime.input();
    App& app = runtime.app();
    auto report = [&](const std::string& msg) { Fail(e, msg); };
    // Turns reference pixels into screen pixels, each axis by its own ratio. The reference sides
    // swap when the screen is not portrait. On a screen half as wide as the reference, x 200
    // becomes 100.
    auto scale = [&](float x, float y) {
        bool portrait = app.orientation() == ScreenOrientation::Portrait;
        float refW = static_cast<float>(portrait ? App::kReferenceWidth : App::kReferenceHeight);
        float refH = static_cast<float>(portrait ? App::kReferenceHeight : App::kReferenceWidth);
        return Vector2{x * static_cast<float>(app.screenWidth()) / refW, y * static_cast<float>(app.screenHeight()) / refH};
    };
    switch (e.action) {
        case InputEvent::Action::Tap: {
            Entity* target = runtime.scene().FindPath(e.path);
            Vector2 p;
            if (!target) return report("no entity at '" + e.path + "'");
            if (!runtime.ScreenPointOf(*target, p)) return report("entity '" + e.path + "' has no place on the screen");
            input.PointerDown(p, 0);
            // Due at the next FeedFrame, because this frame's releases were handled before its
            // events. The pointer thus stays down for one frame.
            releases_.push_back({0, 1, Release::Kind::Pointer, 0});
            break;
        }
        case InputEvent::Action::TapScreen:
            input.PointerDown(scale(e.x, e.y), 0);
            releases_.push_back({0, 1, Release::Kind::Pointer, 0});
            break;
        // Touches queue no release, so that a script can drag and use several fingers; the finger
        // stays down until a touch-up line.
        case InputEvent::Action::TouchDown: input.PointerDown(scale(e.x, e.y), e.finger); break;
        case InputEvent::Action::TouchMove: input.PointerMove(scale(e.x, e.y), e.finger); break;
        case InputEvent::Action::TouchUp: input.PointerUp(e.finger); break;
        case InputEvent::Action::Press: {
            // Only Submit and Start get past the parser, so whatever is not Submit is Start.
            Key k = e.name == "Submit" ? Key::Enter : Key::Escape;
            input.KeyDown(k);
            releases_.push_back({0, 1, Release::Kind::Key, static_cast<int>(k)});
            break;
        }
        case InputEvent::Action::Key:
        case InputEvent::Action::Hold: {
            Key k;
            // k has no value until this call sets it, so the name must be one that KeyFromName
            // knows. The parser admits just the names in IsScriptKey.
            KeyFromName(e.name, k);
            input.KeyDown(k);
            if (e.action == InputEvent::Action::Key) releases_.push_back({0, 1, Release::Kind::Key, static_cast<int>(k)});
            else releases_.push_back({frameTime + e.value, 0, Release::Kind::Key, static_cast<int>(k)});
            break;
        }
        case InputEvent::Action::Axis: input.SetAxis(e.name, e.value); break;
        case InputEvent::Action::Text: input.Text(e.text); break;
        // The queued call holds its own copy of the event, so it does not depend on events_, which
        // Add may reallocate. The player and the runtime are held by address and must still exist
        // when it runs.
        case InputEvent::Action::Call:
            // Called inside the frame, after its input, so the operation sees the frame's time.
            runtime.QueueAtFrameStart([this, &runtime, e] { Call(runtime, e); });
            break;
        case InputEvent::Action::Pause: app.RaisePause(true); break;
        case InputEvent::Action::Resume: app.RaisePause(false); break;
        case InputEvent::Action::FocusLost:
            // Held input is let go before the focus change is raised, so whatever reacts to the
            // change finds it released.
            input.ReleaseAll();
            app.RaiseFocus(false);
            break;
        case InputEvent::Action::FocusGained: app.RaiseFocus(true); break;
        case InputEvent::Action::Quit:
            app.RaiseQuit();
            // Only a flag: events due in the same frame after the quit are still applied.
            quitRequested_ = true;
            break;
    }
}

}  // namespace engine
