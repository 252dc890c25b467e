/*
 * Picks folders from environment variables, with built-in fallbacks. A variable that is set but
 * empty counts as unset.
 */
#include "frontend/Paths.hpp"

#include <cstdlib>

namespace frontend {

std::string DefaultContentDir() {
    if (const char* env = std::getenv("EMBERISLE_CONTENT"); env && *env) return env;
    return EMBERISLE_CONTENT_DIR;
}

std::string DefaultGeneratedDir() {
    if (const char* env = std::getenv("EMBERISLE_GENERATED"); env && *env) return env;
    return EMBERISLE_GENERATED_DIR;
}

std::string DefaultDataDir() {
    // With XDG_DATA_HOME=/data the result is /data/emberisle.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/emberisle";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/emberisle";
    // With neither variable set, the folder is relative to the current working directory.
    return ".emberisle";
}

}  // namespace frontend
