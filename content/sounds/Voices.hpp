// Every voice the recipe can name: it fills a buffer of the recipe's length from the recipe's seed.
#pragma once

#include <string>

#include "Synth.hpp"

namespace soundgen {

// False when the voice is unknown. `buf` has the recipe's length and loop flag already.
bool RenderVoice(const std::string& voice, Buffer& buf, Rng& rng);

// For the recipe check and the usage text.
bool IsVoice(const std::string& voice);

}  // namespace soundgen
