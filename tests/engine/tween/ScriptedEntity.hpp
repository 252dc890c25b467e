// Test scaffolding shared by the tween and routine tests: an entity whose component runs test code in
// its Update, so that tweens and routines are made where game code makes them (before the routine and
// tween steps of a frame), and a fixture that runs frames at the headless step.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/Component.hpp"
#include "tests/support/Harness.hpp"

namespace engine::test {

class Script : public Component {
public:
    std::function<void()> once;  // runs in the next Update, then is cleared
    std::function<void()> everyUpdate;
    void Update() override {
        if (once) std::exchange(once, nullptr)();
        if (everyUpdate) everyUpdate();
    }
};

struct ScriptedScene {
    explicit ScriptedScene(std::string sceneJson = R"({"entities": [{"name": "A"}, {"name": "B"}]})",
                           std::string scriptedPath = "A") {
        h.LoadText(sceneJson);
        a = h.Find(scriptedPath);
        script = &a->AddComponent<Script>();
        h.Frame();  // frame 0 at time 0: nothing happens yet
    }
    // Runs `fn` in the Update of the next frame and returns that frame's time.
    double InUpdate(std::function<void()> fn) {
        script->once = std::move(fn);
        h.Frame();
        return h.now();
    }

    Harness h;
    Entity* a = nullptr;
    Script* script = nullptr;
};

}  // namespace engine::test
