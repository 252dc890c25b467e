// A component for UI fixtures: its operations write what they received to the log, so that tests read
// the order of events as a developer reading the log would.
#pragma once

#include <string>

#include "engine/app/Log.hpp"
#include "engine/reflect/NumberText.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/support/Harness.hpp"

namespace engine::test {

class UiProbe : public Component {
public:
    void Say(std::string line) { Log(line); }
    void Number(float v) { Log("number " + FormatGeneral(v)); }
    void Flag(bool on) { Log(on ? "flag on" : "flag off"); }
    void Plain() { Log("plain"); }
    void Focus(EntityRef e) { runtime().system<UiSystem>().SetSelected(e.get()); }

    static void Register(TypeRegistry& r) {
        r.Add<UiProbe>("UiProbe")
            .Op("Say", &UiProbe::Say)
            .Op("Number", &UiProbe::Number)
            .Op("Flag", &UiProbe::Flag)
            .Op("Plain", &UiProbe::Plain)
            .Op("Focus", &UiProbe::Focus);
    }
};

// The log lines written since the capture began, except those of the engine itself.
inline std::vector<std::string> Lines(Harness& h) { return h.log().lines(); }

}  // namespace engine::test
