// Stores the wall-clock time whenever the app is paused, loses focus or quits, and at the next creation
// measures how many whole seconds have passed since: the offline time that the credit turns into stamina.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/PackedDate.hpp"
#include "engine/scene/Component.hpp"
#include "game/core/SaveOnLeave.hpp"
#include "engine/store/RecordJson.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class OfflineTimeManager : public SaveOnLeave {
public:
    static void Register(engine::TypeRegistry& registry);

    struct ClassSaveData {
        std::string dateTimeString;  // the packed date value (kind local) as signed decimal text
        static const engine::RecordLayout<ClassSaveData>& Layout();
        // The stored instant as UTC ticks and as local wall-clock ticks; false when the text is not a
        // packed date value.
        bool GetDateTime(engine::Runtime& runtime, std::int64_t& utcTicks, std::int64_t& localTicks) const;
    };

    static inline OfflineTimeManager* instance = nullptr;
    static constexpr const char* SaveKeyString = "OfflineTimeMnager01SaveKey";

    ClassSaveData classSaveData;
    std::int64_t oldDateTime = 0;     // local wall-clock ticks of the time last left
    std::int64_t oldInstantUtc = 0;   // the same moment as an instant

    float ElapsedTimeInSeconds() const { return elapsedTimeInSeconds; }
    void SetElapsedTimeInSeconds(float v) { elapsedTimeInSeconds = v; }

    void SaveDataLoad();
    void CalculateOfflineEarnings();
    void SaveDataSave() override;
    ClassSaveData CreateSaveData();

    void Awake() override;
    void OnDestroy() override;

private:
    float elapsedTimeInSeconds = 0;
};

// Whole seconds between two instants (UTC ticks), rounded to nearest with ties to even, saturated to the
// 32-bit range: a damaged or ancient record never turns into a negative or undefined count.
int ElapsedWholeSeconds(std::int64_t fromUtcTicks, std::int64_t toUtcTicks);

// The instant (UTC ticks) that a stored packed value names; `decoded` is its decoding in `zone`.
std::int64_t StoredInstant(std::int64_t packed, const engine::DateTime& decoded, const engine::TimeZone& zone);

}  // namespace game
