// The scenes of the island for the benchmarks that go through all of them; the runtime itself comes from
// GameRuntime.hpp, as for every benchmark that plays a scene.
#pragma once

#include <string>
#include <vector>

#include "bench/GameRuntime.hpp"

namespace benchfig {

// The scenes of the island: the campfire, then the exploration scenes.
inline const std::vector<std::string>& IslandScenes() {
    static const std::vector<std::string> scenes = {"campfire", "explore_dance", "explore_puzzle", "explore_sea",
                                                    "explore_walk"};
    return scenes;
}

}  // namespace benchfig
