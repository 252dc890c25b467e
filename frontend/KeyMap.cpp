/*
 * Fixed tables from GLFW key codes to game keys and window commands, holding no state.
 * WindowCommandFor has to be asked before MapKey, since Alt+Enter would otherwise also map to
 * Enter.
 */
#include "frontend/KeyMap.hpp"

#include <GLFW/glfw3.h>

namespace frontend {

bool MapKey(int key, engine::Key& out) {
    using engine::Key;
    switch (key) {
        case GLFW_KEY_SPACE: out = Key::Space; return true;
        case GLFW_KEY_LEFT: out = Key::Left; return true;
        case GLFW_KEY_RIGHT: out = Key::Right; return true;
        case GLFW_KEY_UP: out = Key::Up; return true;
        case GLFW_KEY_DOWN: out = Key::Down; return true;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: out = Key::Enter; return true;
        case GLFW_KEY_ESCAPE: out = Key::Escape; return true;
        case GLFW_KEY_W: out = Key::W; return true;
        case GLFW_KEY_A: out = Key::A; return true;
        case GLFW_KEY_S: out = Key::S; return true;
        case GLFW_KEY_D: out = Key::D; return true;
        case GLFW_KEY_BACKSPACE: out = Key::Backspace; return true;
        case GLFW_KEY_DELETE: out = Key::Delete; return true;
        case GLFW_KEY_HOME: out = Key::Home; return true;
        case GLFW_KEY_END: out = Key::End; return true;
        // out is left untouched here, so a caller may read it only after true.
        default: return false;
    }
}

bool RepeatsWhileHeld(engine::Key key) {
    return key == engine::Key::Backspace || key == engine::Key::Delete;
}

WindowCommand WindowCommandFor(int key, int action, int mods) {
    // Repeats and releases give None, so holding F11 toggles once.
    if (action != GLFW_PRESS) return WindowCommand::None;
    if (key == GLFW_KEY_F11) return WindowCommand::ToggleFullscreen;
    // Only the Alt bit is tested: Shift+Alt+Enter toggles as well, while plain Enter falls through
    // to None and stays a game key.
    if ((key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) && (mods & GLFW_MOD_ALT)) return WindowCommand::ToggleFullscreen;
    if (key == GLFW_KEY_F12) return WindowCommand::Screenshot;
    return WindowCommand::None;
}

}  // namespace frontend
