// A scene file of any shape, loaded with every engine and game type registered into a fresh runtime, as
// the game loads content/scenes/*.json: it either starts (creation steps included) or is refused with
// its faults listed, each naming the file. Asset paths resolve against the real content folder.
#include <string>
#include <vector>

#include "fuzz/FuzzRuntime.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog quiet;
    auto runtime = fuzz::MakeRuntime();
    std::vector<engine::LoadError> errors;
    bool loaded = runtime->LoadSceneText(fuzz::AsText(data, size), "fuzz.json", errors);
    if (!loaded) {
        FUZZ_CHECK(!errors.empty());
        for (const auto& e : errors) FUZZ_CHECK(!e.file.empty() && !e.message.empty());
    }
    return 0;
}
