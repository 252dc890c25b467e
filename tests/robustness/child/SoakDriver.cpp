// The soak's long form: plays a scene headless for as long as asked with a random session from a seed
// and prints what it saw. Exit code 0 when the run held up, 1 on a fault, 2 on bad arguments. Built with
// the sanitizers of its build, so a dev build also reports leaks at the end.
//
//   robustness_soak [--scene NAME|PATH] [--seed N] [--seconds S | --days D] [--content DIR] [--data-dir DIR]
//   robustness_soak --days 30          the full form: 30 sky cycles of the campfire scene
// The game saves into --data-dir, or into a fresh folder under the system's temporary folder that is
// removed at the end.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/robustness/support/Soak.hpp"

int main(int argc, char** argv) {
    robust::SoakConfig config;
    config.contentDir = EMBERISLE_CONTENT_DIR;
    config.generatedDir = EMBERISLE_GENERATED_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--scene" && more) config.scene = argv[++i];
        else if (a == "--seed" && more) config.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--seconds" && more) config.seconds = std::strtod(argv[++i], nullptr);
        else if (a == "--days" && more) config.days = std::strtod(argv[++i], nullptr);
        else if (a == "--content" && more) config.contentDir = argv[++i];
        else if (a == "--data-dir" && more) config.dataDir = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--scene NAME|PATH] [--seed N] [--seconds S | --days D] [--content DIR] [--data-dir DIR]\n", argv[0]);
            return 2;
        }
    }
    if (!(config.seconds > 0)) {
        std::fprintf(stderr, "--seconds needs a positive number of game seconds\n");
        return 2;
    }
    std::string made;
    if (config.dataDir.empty()) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "emberisle-soak-XXXXXX").string();
        if (::mkdtemp(pattern.data())) config.dataDir = made = pattern;
    }
    robust::SoakReport report = robust::RunSoak(config);
    if (!made.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    }
    std::printf("soak of %s, seed %llu: %s\n", config.scene.c_str(), static_cast<unsigned long long>(config.seed),
                report.Summary().c_str());
    for (const auto& fault : report.faults) std::printf("  %s\n", fault.c_str());
    return report.faults.empty() ? 0 : 1;
}
