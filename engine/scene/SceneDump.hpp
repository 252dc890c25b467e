// The state of the running game as one JSON object: keys are entity paths (a second entity with the same
// path gets "#2" appended, and so on), each with its own active flag, its tag and, keyed by component
// type, every registered field's value. The headless runner's --dump prints it.
#pragma once

#include <string>

#include "engine/reflect/Value.hpp"

namespace engine {

class Scene;
class TypeRegistry;

Value DumpScene(const Scene& scene);
// Every registered type with its fields and operations, as text for scene and story authors.
std::string DescribeTypes(const TypeRegistry& registry);

}  // namespace engine
