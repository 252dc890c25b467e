// Shared pieces of the campfire activities' behaviour tests: fixture scenes (with their own art) and
// calls made at the next frame, as a UI control or tap dispatch would make them.
#pragma once

#include <fmt/format.h>

#include <string>

#include "engine/scene/Entity.hpp"
#include "game/GameTypes.hpp"
#include "tests/support/Harness.hpp"

namespace activitytest {

inline engine::RuntimeConfig Config() {
    engine::RuntimeConfig config;
    config.contentDir = engine::test::FixturePath("game/activities/fixtures/content");
    return config;
}

inline std::string Fixture(const std::string& name) { return engine::test::FixturePath("game/activities/fixtures/" + name); }

// Calls `operation` ("Fishing.MoveToFish") on the entity at `path` through an input line, and runs the
// frame that line is fed into. The call runs inside that frame, as a UI event would: that frame's time is
// returned, and the operation's timeline counts from it.
inline double CallNextFrame(engine::test::Harness& h, const std::string& path, const std::string& operation) {
    double calledAt = h.now() + engine::test::kFrameStep;
    h.Input(fmt::format("{:.6f} call {} {}", calledAt, path, operation));
    h.Frame();
    return calledAt;
}

// Runs frames up to the one at `time`, and says whether `entity` was active in the frame before it and
// is in it: for "this happens exactly at `time`".
inline bool TurnsActiveAt(engine::test::Harness& h, const std::string& path, double time) {
    h.RunUntil(time - engine::test::kFrameStep);
    bool before = h.Find(path)->activeSelf();
    h.Frame();
    return !before && h.Find(path)->activeSelf();
}

}  // namespace activitytest
