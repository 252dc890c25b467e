/*
 * Splits the set-up in two: component and commands go into a type registry, the asset kind into
 * the resources of one runtime.
 */
#include "engine/story/StoryTypes.hpp"

#include "engine/scene/Runtime.hpp"
#include "engine/story/BuiltinCommands.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/story/StoryLoader.hpp"

namespace engine {

void RegisterStoryTypes(TypeRegistry& registry) {
    Flowchart::Register(registry);
    RegisterBuiltinCommands(StoryCommands(registry));
}

void InstallStory(Runtime& runtime) { RegisterStoryAssets(runtime.resources()); }

}  // namespace engine
