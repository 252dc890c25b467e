// UTF-8 to code points and back. Broken sequences decode to U+FFFD one byte at a time, so text typed or
// loaded with a fault still draws (with a replacement mark) instead of stopping the layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

std::vector<std::uint32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, std::uint32_t codepoint);

}  // namespace frontend
