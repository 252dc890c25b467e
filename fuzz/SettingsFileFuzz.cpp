// The settings file as a previous run (or a damaged disk) left it: whatever the text, reading it either
// fails with a reason or gives values that write out and read back as exactly the same values.
#include <string>

#include "engine/store/SettingsFormat.hpp"
#include "fuzz/FuzzTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::SettingEntries entries;
    std::string why;
    if (!engine::SettingsFromText(fuzz::AsText(data, size), entries, why)) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    std::string text = engine::SettingsToText(entries);
    engine::SettingEntries again;
    FUZZ_CHECK(engine::SettingsFromText(text, again, why));
    FUZZ_CHECK(engine::SameSettings(entries, again));
    FUZZ_CHECK(engine::SettingsToText(again) == text);
    return 0;
}
