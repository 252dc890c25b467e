// Registers every component type of the engine (UI widgets, renderers, colliders, audio sources ...). Each
// layer adds its registration function to EngineTypes.cpp; its systems and asset kinds go into a runtime
// with MakeRuntime (engine/RuntimeFactory.hpp).
#pragma once

namespace engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
