// Where a runtime of the game is made: MakeRuntime builds it with every system of the engine, each from
// one table in the order the systems run within each step of the frame (docs/architecture.md lists them
// with their steps), with the asset kinds and services that belong to them, and the settings store on the
// storage the config names. Everything that runs the game (the front ends, tests, benchmarks, fuzz
// targets) gets its runtime here, so that all of them run the same frame.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Runtime.hpp"

namespace engine {

class TypeRegistry;

// A ready runtime, with no scene yet. Null when the config cannot be served, with `error` saying what
// failed (an unreadable `now`). `types` must outlive the runtime. Every class-wide value
// the types registered returns to its starting value first (TypeRegistry::OnEveryNewRuntime).
std::unique_ptr<Runtime> MakeRuntime(const TypeRegistry& types, RuntimeConfig config, std::string& error);

}  // namespace engine
