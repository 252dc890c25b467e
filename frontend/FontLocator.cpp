#include "frontend/FontLocator.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace frontend {

namespace {

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// fontconfig's answer for the family; the command is fixed text, nothing from outside goes into it.
std::string FontconfigMatch() {
    FILE* pipe = popen("fc-match -f '%{file}' 'Noto Sans CJK JP:style=Regular' 2>/dev/null", "r");
    if (!pipe) return {};
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // fontconfig falls back to any font when the family is missing; only a CJK file is an answer.
    if (out.find("CJK") == std::string::npos) return {};
    return out;
}

}  // namespace

std::vector<std::string> FontCandidates(const std::string& setting) {
    std::vector<std::string> out;
    auto add = [&](const std::string& p) {
        if (IsFile(p) && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    add(setting);
    if (const char* env = std::getenv("EMBERISLE_FONT"); env && *env) add(env);
    add(FontconfigMatch());
    add(kDebianCjkRegular);
    return out;
}

std::string BoldSibling(const std::string& regularPath) {
    auto pos = regularPath.rfind("Regular");
    if (pos == std::string::npos) return {};
    std::string bold = regularPath;
    bold.replace(pos, 7, "Bold");
    return IsFile(bold) ? bold : std::string();
}

FontPaths LocateTextFont(const std::string& setting) {
    // Asking fontconfig starts a process (a tenth of a second when its cache is cold): not when the
    // setting already names the font.
    const char* env = std::getenv("EMBERISLE_FONT");
    for (const std::string& given : {setting, std::string(env ? env : "")})
        if (IsFile(given)) return {given, BoldSibling(given)};
    auto candidates = FontCandidates(setting);
    if (candidates.empty()) return {};
    return {candidates.front(), BoldSibling(candidates.front())};
}

}  // namespace frontend
