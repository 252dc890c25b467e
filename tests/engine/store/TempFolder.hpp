// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine::test {

class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the chosen name over the six X's in place, so it needs a writable string
        // and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "emberisle-store-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code reports a failed removal through its argument; an
        // exception leaving a destructor would end the whole test run.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder in its own destructor while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteWhole(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The store's temporary files in `folder` (settings.json.tmp-<process>-<n>), which a save that ended,
// however it ended, must not leave behind.
inline std::vector<std::string> TemporaryFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("settings.json.tmp", 0) == 0) names.push_back(name);
    }
    return names;
}

}  // namespace engine::test
