// A component that writes every lifecycle call it receives into a shared trace, so tests can compare the
// order of calls with the contract.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace scenetest {

// The static inside an inline function gives one trace per process, shared by all recorders in the
// test binary. It isn't emptied between tests, so a test clears it before the calls it wants to
// compare.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

class Recorder : public engine::Component {
public:
    // Prefix that tells recorders apart in the shared trace; "?" shows up where the scene gives no
    // label.
    std::string label = "?";
    bool recordFrames = false;  // Update, FixedUpdate, LateUpdate are noisy; off unless asked
    engine::EntityRef activateOnAwake;
    engine::EntityRef deactivateOnAwake;
    engine::TemplateRef spawnOnStart;

    static void Register(engine::TypeRegistry& r) {
        r.Add<Recorder>("Recorder")
            .Field("label", &Recorder::label)
            .Field("recordFrames", &Recorder::recordFrames)
            .Field("activateOnAwake", &Recorder::activateOnAwake)
            .Field("deactivateOnAwake", &Recorder::deactivateOnAwake)
            .Field("spawnOnStart", &Recorder::spawnOnStart)
            .Op("Ping", &Recorder::Ping)
            .Op("Add", &Recorder::Add);
    }

    void Ping() { Say("Ping"); }
    void Add(int n) { Say("Add" + std::to_string(n)); }

    // The entry is written before the SetActive calls, so whatever those calls trigger lands after
    // this "Awake" in the trace. Empty references are skipped.
    void Awake() override {
        Say("Awake");
        if (auto* e = activateOnAwake.get()) e->SetActive(true);
        if (auto* e = deactivateOnAwake.get()) e->SetActive(false);
    }
    void OnEnable() override { Say("OnEnable"); }
    void OnDisable() override { Say("OnDisable"); }
    void Start() override {
        Say("Start");
        if (spawnOnStart) {
            // The copy's Awake and OnEnable run inside Spawn, so their entries come between
            // "Start" and "spawned".
            engine::Entity* copy = entity().scene().Spawn(spawnOnStart);
            Say(copy ? "spawned" : "spawn failed");
        }
    }
    void Update() override {
        if (recordFrames) Say("Update");
    }
    void FixedUpdate() override {
        if (recordFrames) Say("FixedUpdate");
    }
    void LateUpdate() override {
        if (recordFrames) Say("LateUpdate");
    }
    void OnDestroy() override { Say("OnDestroy"); }
    void OnAppPause(bool p) override { Say(p ? "Pause(true)" : "Pause(false)"); }
    void OnAppFocus(bool f) override { Say(f ? "Focus(true)" : "Focus(false)"); }
    void OnAppQuit() override { Say("Quit"); }

private:
    // With label "a", Add(3) ends up as "a.Add3".
    void Say(const std::string& what) { Trace().push_back(label + "." + what); }
};

}  // namespace scenetest
