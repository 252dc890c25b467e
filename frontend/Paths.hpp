// Where the game finds its content and keeps the player's data on this machine.
#pragma once

#include <string>

namespace frontend {

// The content folder: $EMBERISLE_CONTENT, else the one beside the sources this binary was built from.
std::string DefaultContentDir();
// What the build made from the content (textures, sounds).
std::string DefaultGeneratedDir();
// $XDG_DATA_HOME/emberisle, else ~/.local/share/emberisle.
std::string DefaultDataDir();

}  // namespace frontend
