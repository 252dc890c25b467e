#include "engine/EngineTypes.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) { (void)registry; }

bool InstallEngineServices(Runtime& runtime, std::string* error) {
    (void)runtime;
    (void)error;
    return true;
}

}  // namespace engine
