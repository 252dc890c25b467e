// The two JSON records kept as strings in the settings store. A record that reads must write out as
// text that reads back to the same fields; one that does not read leaves the record as it was.
#include <cstring>
#include <string>

#include "engine/store/RecordJson.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "game/core/OfflineTimeManager.hpp"
#include "game/core/OnlineManager.hpp"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void Online(std::string_view text) {
    game::OnlineManager::ClassSaveData record{7, 0.25};
    std::string why;
    if (!engine::FromRecordJson(text, record, why)) {
        FUZZ_CHECK(!why.empty());
        FUZZ_CHECK(record.SaveResources == 7 && SameBits(record.SecondsToNextResourceTimer, 0.25));
        return;
    }
    std::string written = engine::ToRecordJson(record);
    game::OnlineManager::ClassSaveData again;
    FUZZ_CHECK(engine::FromRecordJson(written, again, why));
    FUZZ_CHECK(again.SaveResources == record.SaveResources);
    FUZZ_CHECK(SameBits(again.SecondsToNextResourceTimer, record.SecondsToNextResourceTimer));
}

void Offline(std::string_view text) {
    game::OfflineTimeManager::ClassSaveData record{"kept"};
    std::string why;
    if (!engine::FromRecordJson(text, record, why)) {
        FUZZ_CHECK(!why.empty());
        FUZZ_CHECK(record.dateTimeString == "kept");
        return;
    }
    std::string written = engine::ToRecordJson(record);
    game::OfflineTimeManager::ClassSaveData again;
    FUZZ_CHECK(engine::FromRecordJson(written, again, why));
    FUZZ_CHECK(again.dateTimeString == record.dateTimeString);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::AsText(data, size);
    Online(text);
    Offline(text);
    return 0;
}
