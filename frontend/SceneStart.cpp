/*
 * Turns a parsed command line into a runtime ready for its first frame. RuntimeConfigFor settles
 * the folders, seed and time; StartScene takes such a config, builds the runtime, runs the
 * caller's hook and loads the scene, giving back either a started runtime or null with an error
 * text. ReadInputScript stands apart and reports its own faults to stderr.
 */
#include "frontend/SceneStart.hpp"

#include <cstdio>
#include <vector>

#include "engine/RuntimeFactory.hpp"
#include "engine/scene/Resources.hpp"
#include "frontend/Paths.hpp"

namespace frontend {

// Runs for automation (headless, a number of frames, a screenshot) keep the store in memory unless a data
// folder is named, so that they repeat exactly and never touch the player's save.
std::string DataDirFor(const CommandLine& cmd) {
    if (!cmd.dataDir.empty()) return cmd.dataDir;
    // With frames at 60 and no folder named this is true and the result is an empty string; with
    // frames at 0, a window and no screenshot it is DefaultDataDir().
    bool automation = cmd.headless || cmd.frames > 0 || !cmd.screenshot.empty();
    return automation ? std::string() : DefaultDataDir();
}

engine::RuntimeConfig RuntimeConfigFor(const CommandLine& cmd) {
    return {.contentDir = cmd.contentDir.empty() ? DefaultContentDir() : cmd.contentDir,
            .generatedDir = DefaultGeneratedDir(),
            .dataDir = DataDirFor(cmd),
            .seed = cmd.seed,
            .now = cmd.now};
}

std::unique_ptr<engine::Runtime> StartScene(const engine::TypeRegistry& types, engine::RuntimeConfig config,
                                            std::string_view scene, std::string& error,
                                            const std::function<void(engine::Runtime&)>& beforeScene) {
    std::string setupError;
    std::unique_ptr<engine::Runtime> runtime = engine::MakeRuntime(types, std::move(config), setupError);
    if (!runtime) {
        error = setupError + "\n";
        return nullptr;
    }
    // The default argument is an empty function, and calling one would throw.
    if (beforeScene) beforeScene(*runtime);
    std::vector<engine::LoadError> errors;
    // On failure the return destroys the runtime, so no caller holds one without its scene.
    if (!runtime->LoadScene(scene, errors)) {
        error = "the scene cannot start:\n" + engine::FormatErrors(errors);
        return nullptr;
    }
    return runtime;
}

bool ReadInputScript(const CommandLine& cmd, std::vector<engine::InputEvent>& out) {
    if (cmd.inputFile.empty()) return true;
    std::string text, why;
    if (!engine::ReadTextFile(cmd.inputFile, text, why)) {
        std::fprintf(stderr, "emberisle: %s\n", why.c_str());
        return false;
    }
    engine::InputScriptError error;
    if (!engine::ParseInputScript(text, out, error)) {
        std::fprintf(stderr, "emberisle: %s:%d: %s\n", cmd.inputFile.c_str(), error.line, error.message.c_str());
        return false;
    }
    return true;
}

}  // namespace frontend
