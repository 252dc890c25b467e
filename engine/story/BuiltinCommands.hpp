// The story's own commands: SetVariable, If, ElseIf, Else, End, Wait, Call, Jump, SendMessage, Invoke,
// LoadScene, Stop and Log (their story forms are in docs/story-format.md).
#pragma once

namespace engine {

class CommandRegistry;
class FieldContext;
struct StoryBlock;

void RegisterBuiltinCommands(CommandRegistry& registry);

// Pairs the If, ElseIf, Else and End commands of a block; reports unpaired ones at their place (`ctx`'s
// pointer is at the block's "commands").
void LinkConditionals(StoryBlock& block, FieldContext& ctx);

}  // namespace engine
