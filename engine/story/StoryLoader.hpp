// Reading story files: the "story" asset kind (content/story/NAME.json, or a story written inline in a
// scene's "assets") and the check of a story against the scene that holds its flowchart. The format is
// described in docs/story-format.md.
#pragma once

#include <memory>

#include "engine/story/StoryProgram.hpp"

namespace engine {

class CommandRegistry;
class Entity;
class FieldContext;
class Resources;

void RegisterStoryAssets(Resources& resources);

class StoryLoader {
public:
    // The program of `doc` for the flowchart on `owner`. Faults go to `ctx`, whose pointer starts at the
    // story's place in its file; null when there is any.
    static std::shared_ptr<StoryProgram> Compile(const StoryDocument& doc, Entity& owner, const CommandRegistry& commands,
                                                 FieldContext& ctx);

private:
    static void ReadVariables(const Value& vars, StoryProgram& program, Entity& owner, FieldContext& ctx);
    static void ReadBlockHeads(const Value& blocks, StoryProgram& program, FieldContext& ctx);
    static void ReadCommands(const Value& blocks, StoryProgram& program, const StoryDocument& doc, Entity& owner,
                             const CommandRegistry& commands, FieldContext& ctx);
};

}  // namespace engine
