/*
 * Installs the engine's services and then loads the scene, stopping at the first step that fails,
 * so a scene is not loaded when the services could not be installed.
 */
#include "frontend/SceneStart.hpp"

#include <vector>

#include "engine/EngineTypes.hpp"
#include "engine/scene/Runtime.hpp"

namespace frontend {

bool StartScene(engine::Runtime& runtime, std::string_view scene, std::string& error) {
    std::string setupError;
    if (!engine::InstallEngineServices(runtime, &setupError)) {
        error = setupError + "\n";
        return false;
    }
    std::vector<engine::LoadError> errors;
    if (!runtime.LoadScene(scene, errors)) {
        error = "the scene cannot start:\n" + engine::FormatErrors(errors);
        return false;
    }
    return true;
}

}  // namespace frontend
