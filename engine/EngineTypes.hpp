// Registers every component type of the engine (UI widgets, renderers, colliders, audio sources ...) and
// the asset kinds they use. Each layer adds its registration function to EngineTypes.cpp.
#pragma once

#include <string>

namespace engine {

class Runtime;
class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);
// Installs the systems, asset loaders and services (settings store in the config's data folder, wall
// clock from the config's start time) that the engine's layers need in a new runtime. Returns false with
// a message when the config cannot be served (an unreadable --now).
bool InstallEngineServices(Runtime& runtime, std::string* error = nullptr);

}  // namespace engine
