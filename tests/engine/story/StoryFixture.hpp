// Shared pieces of the story tests: a component whose operations the story calls, a command of our own
// that continues a second after it is entered, and a scene around an inline story.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/NumberText.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/story/Command.hpp"
#include "engine/story/Flowchart.hpp"
#include "tests/support/Harness.hpp"

namespace storytest {

class Recorder : public engine::Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetCount(int n) { calls.push_back("SetCount " + std::to_string(n)); }
    void SetLabel(std::string s) { calls.push_back("SetLabel " + s); }
    void SetLevel(float f) { calls.push_back("SetLevel " + engine::FormatGeneral(f)); }
};

// Holds its block for one second, like a spoken line that waits for its fade.
class SlowCommand : public engine::Command {
public:
    engine::Ref<Recorder> recorder;
    engine::StoryText text;

    bool Validate(engine::StoryLoadContext& load) override {
        if (recorder) return true;
        load.Error("Slow needs its \"recorder\"");
        return false;
    }
    void OnEnter() override {
        recorder->calls.push_back("slow " + GetFlowchart().SubstituteVariables(GetFlowchart().TextOf(text)));
        After(1.0, [this] {
            recorder->calls.push_back("slow done");
            Continue();
        });
    }
    void OnStopped() override { recorder->calls.push_back("slow stopped"); }
    std::string GetSummary() const override { return text.literal; }
};

inline void RegisterTestTypes(engine::TypeRegistry& r) {
    r.Add<Recorder>("Recorder")
        .Op("Ping", &Recorder::Ping)
        .Op("SetCount", &Recorder::SetCount)
        .Op("SetLabel", &Recorder::SetLabel)
        .Op("SetLevel", &Recorder::SetLevel);
    engine::StoryCommands(r)
        .Add<SlowCommand>("Slow", {.category = "Test", .help = "Waits a second."})
        .Field("recorder", &SlowCommand::recorder)
        .Field("text", &SlowCommand::text);
}

// A scene with the story inline as "story:s" on the entity "Story", and a "Target" with a Recorder.
inline std::string SceneWith(std::string_view story) {
    return std::string(R"({"assets": {"story:s": )") + std::string(story) + R"(},
        "entities": [
          {"name": "Story", "components": [{"type": "Flowchart", "fields": {"story": "story:s"}}]},
          {"name": "Target", "components": [{"type": "Recorder"}]}
        ]})";
}

// The fixture content folder (scenes and stories of the story tests).
inline engine::RuntimeConfig FixtureContent() {
    engine::RuntimeConfig config;
    config.contentDir = engine::test::FixturePath("engine/story/fixtures/content");
    return config;
}

inline engine::Flowchart& FlowchartOf(engine::test::Harness& h) { return *h.Get<engine::Flowchart>("Story"); }
inline Recorder& RecorderOf(engine::test::Harness& h) { return *h.Get<Recorder>("Target"); }

}  // namespace storytest
