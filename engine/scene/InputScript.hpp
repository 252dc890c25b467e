// Timed input for headless runs and tests: one event a line, "TIME ACTION ARGS", '#' starts a comment.
//
//   0.5  tap UI/Menu/openbutton        a touch at the entity's screen point, down for one frame
//   1    tap-screen 540 960            a touch at a point in reference pixels (1080 x 1920 portrait)
//   1    touch-down 300 500 [FINGER]   a finger (0 unless given) goes down there and stays down
//   1.2  touch-move 300 700 [FINGER]   a held finger moves there (a drag is a down, moves and an up)
//   2    touch-up [FINGER]             the finger lifts
//   2    press Submit                  a named input (Submit, Start) down for one frame
//   2    key Space                     a key (Space, Left, Right, Up, Down, Backspace, Delete, Home, End)
//                                      down for one frame; other key names are refused when the script is read
//   3    hold Left 1.5                 a key held for that many seconds
//   3    axis Horizontal -1            a held axis value until changed (0 releases it)
//   4    text デカイトリ                 text typed into the focused input field (rest of the line)
//   5    call Game/Counter Counter.AddMaxHp 10   an operation called as a UI event would
//   6    pause | resume | focus-lost | focus-gained | quit
//
// An event at time t takes effect in the first frame whose time is at least t.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Arg.hpp"

namespace engine {

class Runtime;

struct InputEvent {
    enum class Action { Tap, TapScreen, TouchDown, TouchMove, TouchUp, Press, Key, Hold, Axis, Text, Call, Pause, Resume, FocusLost, FocusGained, Quit };
    double time = 0;
    Action action = Action::Tap;
    int line = 0;
    std::string path;      // tap, call
    std::string name;      // press, key, hold, axis; Component.Operation for call
    std::string text;      // text
    float x = 0, y = 0;    // tap-screen, touch-down, touch-move
    int finger = 0;        // touch-down, touch-move, touch-up
    float value = 0;       // axis value, hold seconds
    bool hasArg = false;   // call
    std::string argText;   // call
};

struct InputScriptError {
    int line = 0;
    std::string message;
};

// Parses the whole script; returns false and fills `error` at the first bad line.
bool ParseInputScript(std::string_view text, std::vector<InputEvent>& out, InputScriptError& error);

// Feeds parsed events into a runtime frame by frame.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<InputEvent> events);
    // More events, merged in time order with those not yet fed.
    void Add(std::vector<InputEvent> events);

    // Call before each RunFrame with the time that frame will have. Events that cannot be carried out
    // (a tap on a missing entity, an operation that does not exist or refuses the argument) are reported
    // in the log with their line number, and the first of them is kept as the script's failure.
    void FeedFrame(Runtime& runtime, double frameTime);
    // The first event that could not be carried out, once the frame that tried it has run; the headless
    // runner then ends the run with exit code 2.
    const std::optional<InputScriptError>& failure() const { return failure_; }
    bool quitRequested() const { return quitRequested_; }
    bool finished() const { return next_ >= events_.size() && releases_.empty(); }
    double lastEventTime() const { return events_.empty() ? 0 : events_.back().time; }

private:
    struct Release {
        double time;
        int frames;  // releases due "next frame" count frames, not seconds
        enum class Kind { Pointer, Key } kind;
        int key;
    };
    void Apply(Runtime& runtime, const InputEvent& e, double frameTime);
    void Call(Runtime& runtime, const InputEvent& e);
    void Fail(const InputEvent& e, const std::string& message);

    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    std::vector<Release> releases_;
    bool quitRequested_ = false;
    std::optional<InputScriptError> failure_;
};

// "true"/"false" -> bool, integers within the int range -> int, other numbers within the float range ->
// float, "@path" -> entity (resolved later), anything else (quotes removed) -> string. A number beyond
// those ranges stays the text it was, so the operation's parameter refuses it by name rather than
// receiving a wrapped or infinite value.
Arg ParseArgText(std::string_view text);

}  // namespace engine
