/*
 * Drives a game runtime frame by frame for tests and turns load and input faults into test
 * failures. The constructor fills the type registry before the runtime is made from it; loads then
 * put a scene into that runtime. Input only queues parsed events, which take effect as Frame feeds
 * them, and Seconds and RunUntil both advance through Frame.
 */
#include "tests/support/Harness.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "engine/EngineTypes.hpp"
#include "engine/RuntimeFactory.hpp"

namespace engine::test {

Harness::Harness(Registration extra, RuntimeConfig config)
    : types_(std::make_unique<TypeRegistry>()), log_(std::make_unique<LogCapture>()) {
    RegisterEngineTypes(*types_);
    if (extra) extra(*types_);
    std::string error;
    runtime_ = MakeRuntime(*types_, std::move(config), error);
    // The tests go on with a runtime either way: a bare one, whose first use of a system names it.
    EXPECT_TRUE(runtime_) << error;
    if (!runtime_) runtime_ = std::make_unique<Runtime>(*types_);
    player_ = std::make_unique<InputScriptPlayer>(std::vector<InputEvent>{});
}

Harness::~Harness() {
    // The runtime goes first, while the log capture and the type registry it was built from still
    // exist.
    runtime_.reset();
    log_.reset();
}

bool Harness::LoadFile(const std::string& path) {
    std::vector<LoadError> errors;
    bool ok = runtime_->LoadScene(path, errors);
    EXPECT_TRUE(ok) << FormatErrors(errors);
    return ok;
}

bool Harness::LoadText(std::string_view json, std::string_view file) {
    std::vector<LoadError> errors;
    bool ok = runtime_->LoadSceneText(json, file, errors);
    EXPECT_TRUE(ok) << FormatErrors(errors);
    return ok;
}

std::vector<LoadError> Harness::LoadTextErrors(std::string_view json, std::string_view file) {
    std::vector<LoadError> errors;
    bool ok = runtime_->LoadSceneText(json, file, errors);
    EXPECT_FALSE(ok) << "the scene loaded, but faults were expected";
    return errors;
}

void Harness::Input(std::string_view script) {
    std::vector<InputEvent> events;
    InputScriptError error;
    // ASSERT_TRUE returns from this method only: after a bad line nothing is queued, but the
    // calling test runs on.
    ASSERT_TRUE(ParseInputScript(script, events, error)) << "input line " << error.line << ": " << error.message;
    // One player for the whole test, so keys and touches fed by an earlier call are released as usual.
    player_->Add(std::move(events));
}

void Harness::Frame(int count) {
    for (int i = 0; i < count; ++i) {
        // Events are fed by the time the coming frame will have, so the frame sees them as it
        // runs.
        double t = runtime_->UpcomingFrameTime(kFrameStep);
        player_->FeedFrame(*runtime_, t);
        runtime_->RunFrame(kFrameStep);
    }
}

void Harness::Seconds(double seconds) {
    // Rounds to the nearest frame: 1 s runs 30, 0.04 s (1.2 frames) runs one, 0.01 s none.
    int frames = static_cast<int>(std::llround(seconds / kFrameStep));
    Frame(frames);
}

// Runs at least one frame on a fresh runtime, even for time 0; the epsilon keeps rounding in the
// summed time from costing an extra frame.
void Harness::RunUntil(double time) {
    while (!runtime_->firstFrameRun() || runtime_->time().time + Time::kEpsilon < time) Frame();
}

double Harness::now() const { return runtime_->time().time; }

Entity* Harness::Find(std::string_view path) { return runtime_->scene().FindPath(path); }

std::string FixturePath(std::string_view relative) {
    return std::string(EMBERISLE_SOURCE_DIR) + "/tests/" + std::string(relative);
}

}  // namespace engine::test
