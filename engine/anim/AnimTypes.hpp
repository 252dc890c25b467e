// Registration of the animation layer: the Animator component; a runtime's animator system and its
// "controller" asset kind.
#pragma once

namespace engine {

class Runtime;
class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);
void InstallAnim(Runtime& runtime);

}  // namespace engine
