// Desktop keys to the game's inputs: Space, the arrows, WASD, Enter (behind "Submit") and Escape
// (behind "Start"), and the text field's editing keys Backspace, Delete, Home and End. Other keys mean
// nothing to the game; F11, F12 and Alt+Enter are the window's own.
#pragma once

#include "engine/input/Input.hpp"

namespace frontend {

// A GLFW key code to a game key; false for keys the game does not read.
bool MapKey(int glfwKey, engine::Key& out);
// Keys whose held repeats press them again, as in any text field (the game's other keys go down once).
bool RepeatsWhileHeld(engine::Key key);

enum class WindowCommand { None, ToggleFullscreen, Screenshot };
// F11 and Alt+Enter toggle fullscreen, F12 takes a screenshot (on press only).
WindowCommand WindowCommandFor(int glfwKey, int action, int mods);

}  // namespace frontend
