// Shared pieces of the exploration tests: the fixture scenes beside them, read as text so that one scene
// can serve both walking classes, and the story's variables as the player's game sees them.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/story/Flowchart.hpp"
#include "game/GameTypes.hpp"
#include "tests/support/Harness.hpp"

namespace explorationtest {

inline std::string Fixture(std::string_view name) {
    std::ifstream in(engine::test::FixturePath("game/exploration/fixtures/" + std::string(name)));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every occurrence of `from` in `text` replaced by `to`.
inline std::string Replace(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

inline engine::Flowchart& Story(engine::test::Harness& h) { return *h.Get<engine::Flowchart>("Story"); }

// Lines of the log that start with `prefix`.
inline int CountStarting(engine::test::Harness& h, std::string_view prefix) {
    int n = 0;
    for (const auto& line : h.log().lines())
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

}  // namespace explorationtest
