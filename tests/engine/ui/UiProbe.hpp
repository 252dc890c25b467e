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
    void Ended(std::string text) { Log("end " + text); }
    void Submitted(std::string text) { Log("submit " + text); }
    void Changed(std::string text) { Log("changed " + text); }
    void Focus(EntityRef e) { runtime().system<UiSystem>().SetSelected(e.get()); }

    static void Register(TypeRegistry& r) {
        r.Add<UiProbe>("UiProbe")
            .Op("Say", &UiProbe::Say)
            .Op("Number", &UiProbe::Number)
            .Op("Flag", &UiProbe::Flag)
            .Op("Plain", &UiProbe::Plain)
            .Op("Ended", &UiProbe::Ended)
            .Op("Submitted", &UiProbe::Submitted)
            .Op("Changed", &UiProbe::Changed)
            .Op("Focus", &UiProbe::Focus);
    }
};

}  // namespace engine::test
