// One of the game's own scenes from content/, loaded with every game type and run for one frame, for the
// tests that check what its data puts on the screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameTypes.hpp"
#include "tests/support/Harness.hpp"

namespace frontendtest {

inline std::unique_ptr<engine::test::Harness> LoadGameScene(const std::string& scene) {
    engine::RuntimeConfig config;
    config.contentDir = EMBERISLE_CONTENT_DIR;
    config.generatedDir = EMBERISLE_GENERATED_DIR;
    auto h = std::make_unique<engine::test::Harness>(game::RegisterAllTypes, config);
    EXPECT_TRUE(h->LoadFile(std::string(EMBERISLE_CONTENT_DIR) + "/scenes/" + scene + ".json")) << scene;
    h->Frame();
    return h;
}

}  // namespace frontendtest
