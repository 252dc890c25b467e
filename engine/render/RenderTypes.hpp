// Registers the render layer's components (the camera registers itself beside them), and hooks the layer
// into a runtime: its render world, its asset kinds (engine/render/RenderAssets.hpp), and where entities
// lie on the screen for taps on them (their projection through the main camera).
#pragma once

namespace engine {

class Runtime;
class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);
// Install after the UI, so that UI entities answer taps with their rectangle first.
void InstallRender(Runtime& runtime);

}  // namespace engine
