// The behaviour-test harness: a runtime at the headless fixed step (1/30 s), a fixture scene from a file
// or inline JSON, the headless runner's input lines, and the development log as the player would read it.
//
//   engine::test::Harness h(RegisterMyTypes);
//   h.LoadText(R"({"entities": [...]})");
//   h.Input("0.5 tap UI/Button");
//   h.Seconds(1);
//   EXPECT_TRUE(h.log().Contains("..."));
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/InputScript.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine::test {

inline constexpr double kFrameStep = 1.0 / 30.0;

class Harness {
public:
    using Registration = TypeRegistration;
    // Registers the engine's types, then `extra` (the types under test).
    explicit Harness(Registration extra = {}, RuntimeConfig config = {});
    ~Harness();

    TypeRegistry& types() { return *types_; }
    Runtime& runtime() { return *runtime_; }
    Scene& scene() { return runtime_->scene(); }
    LogCapture& log() { return *log_; }

    // Loads a fixture; on faults the test fails with the messages and false is returned.
    bool LoadFile(const std::string& path);
    bool LoadText(std::string_view json, std::string_view file = "inline.json");
    // The faults of a load that is expected to fail.
    std::vector<LoadError> LoadTextErrors(std::string_view json, std::string_view file = "inline.json");

    // Input lines as the runner reads them; times are absolute game time.
    void Input(std::string_view script);

    void Frame(int count = 1);
    // Runs frames until game time has advanced by `seconds` (rounded to whole frames).
    void Seconds(double seconds);
    // Runs frames until the frame whose time is at least `time` has run.
    void RunUntil(double time);
    double now() const;  // time of the last frame run

    Entity* Find(std::string_view path);
    template <class T>
    T* Get(std::string_view path) {
        Entity* e = Find(path);
        return e ? e->GetComponent<T>() : nullptr;
    }

private:
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<InputScriptPlayer> player_;
};

// The path of a fixture beside the test sources.
std::string FixturePath(std::string_view relative);

}  // namespace engine::test
