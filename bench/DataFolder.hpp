// A fresh data folder for a benchmark that saves to a real disk, removed with everything in it at the
// end. It goes under /var/tmp (a disk, where /tmp may live in memory), or under $EMBERISLE_BENCH_DATA_DIR.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace benchfig {

class DataFolder {
public:
    DataFolder() {
        const char* base = std::getenv("EMBERISLE_BENCH_DATA_DIR");
        std::string pattern = std::string(base ? base : "/var/tmp") + "/emberisle-bench-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~DataFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace benchfig
