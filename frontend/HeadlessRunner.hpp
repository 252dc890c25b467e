// The headless runner: the game without a window at the fixed step of 1/30 s, with timed input from a
// file and the development log on stdout. Used by tests, benchmarks and automation (docs/headless.md).
#pragma once

#include "engine/reflect/TypeRegistry.hpp"
#include "frontend/CommandLine.hpp"

namespace frontend {

struct HeadlessHooks {
    engine::TypeRegistration registerTypes;  // the game's types (empty: the engine's alone)
};

// Returns the process exit code: 0 on success, 2 for bad arguments, files or input lines.
int RunHeadless(const CommandLine& cmd, const HeadlessHooks& hooks);

}  // namespace frontend
