// Finding Noto Sans CJK JP on this machine: a path from the setting (--font or $EMBERISLE_FONT) first,
// then what fontconfig names for the family, then Debian's fonts-noto-cjk path. The bold face is looked
// for beside the regular one.
#pragma once

#include <string>
#include <vector>

namespace frontend {

inline constexpr const char* kTextFamily = "Noto Sans CJK JP";
inline constexpr const char* kDebianCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

struct FontPaths {
    std::string regular;
    std::string bold;  // empty when there is none
};

// The candidates in the order above (those that do not exist are left out). `setting` may be empty.
std::vector<std::string> FontCandidates(const std::string& setting);
// The first candidate with its bold sibling; regular is empty when no font was found.
FontPaths LocateTextFont(const std::string& setting);
// "…-Regular.ttc" -> "…-Bold.ttc" when that file exists, else empty.
std::string BoldSibling(const std::string& regularPath);

}  // namespace frontend
