// Registration of the story layer: the Flowchart component and the built-in commands; a runtime's story
// system (the global variables, the flowcharts' timers) and its "story" asset kind. The game adds its own commands with StoryCommands(registry).Add<...>.
#pragma once

namespace engine {

class Runtime;
class TypeRegistry;

void RegisterStoryTypes(TypeRegistry& registry);
void InstallStory(Runtime& runtime);

}  // namespace engine
