/*
 * Connects the story layer in two steps: a type registry receives the component and commands, and
 * a runtime receives the story system and asset kind.
 */
#include "engine/story/StoryTypes.hpp"

#include "engine/scene/Runtime.hpp"
#include "engine/story/BuiltinCommands.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/story/StoryLoader.hpp"
#include "engine/story/StorySystem.hpp"

namespace engine {

void RegisterStoryTypes(TypeRegistry& registry) {
    Flowchart::Register(registry);
    RegisterBuiltinCommands(StoryCommands(registry));
}

void InstallStory(Runtime& runtime) {
    runtime.AddSystem<StorySystem>();
    RegisterStoryAssets(runtime.resources());
}

}  // namespace engine
