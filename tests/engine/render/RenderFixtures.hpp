// The fixture content folder of the render tests (art, materials, profiles) and a runtime config on it.
#pragma once

#include "engine/scene/Runtime.hpp"
#include "tests/support/Harness.hpp"

namespace engine::test {

inline RuntimeConfig RenderFixtureConfig(std::uint64_t seed = 1) {
    RuntimeConfig config;
    config.contentDir = FixturePath("engine/render/fixtures/content");
    config.generatedDir = "/gen/out";
    config.seed = seed;
    return config;
}

}  // namespace engine::test
