// Hooks the UI layer into the engine: its component types, its system, the pointer-over-UI test of the
// input layer, and where UI entities lie on the screen for taps on entities (their rectangle's centre).
#pragma once

namespace engine {

class Runtime;
class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);
// Install before the camera's screen-point provider, so UI entities answer with their rectangle.
void InstallUiServices(Runtime& runtime);

}  // namespace engine
