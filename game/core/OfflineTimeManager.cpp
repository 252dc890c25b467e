#include "game/core/OfflineTimeManager.hpp"

#include <climits>
#include <cmath>

#include "engine/app/DateTime.hpp"
#include "engine/app/Log.hpp"
#include "engine/app/WallClock.hpp"
#include "engine/reflect/NumberText.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/core/PrefsJsonUtil.hpp"

namespace game {

std::int64_t StoredInstant(std::int64_t packed, const engine::DateTime& decoded, const engine::TimeZone& zone) {
    // Kinds unspecified and UTC both hold wall-clock ticks as they stand: the game never writes either, and
    // the format reads both as the player's local wall clock, so the zone turns them into an instant.
    switch (decoded.kind) {
        case engine::DateKind::Utc:
        case engine::DateKind::Unspecified: return decoded.ticks - zone.UtcOffsetForLocal(decoded.ticks);
        case engine::DateKind::Local: break;
    }
    // A local value holds the instant itself: bits 0-61 as UTC ticks, with the wrap of negative ticks undone.
    constexpr std::int64_t kWrap = std::int64_t{1} << 62;
    std::int64_t ticks = packed & (kWrap - 1);
    if (ticks > kWrap - engine::kTicksPerDay) ticks -= kWrap;
    return ticks;
}

int ElapsedWholeSeconds(std::int64_t fromUtcTicks, std::int64_t toUtcTicks) {
    // Work in long double seconds: tick differences of damaged records can exceed any 32-bit count.
    long double seconds = (static_cast<long double>(toUtcTicks) - static_cast<long double>(fromUtcTicks)) /
                          static_cast<long double>(engine::kTicksPerSecond);
    if (seconds >= static_cast<long double>(INT_MAX)) return INT_MAX;
    if (seconds <= static_cast<long double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(engine::RoundHalfEven(static_cast<double>(seconds)));
}

const engine::RecordLayout<OfflineTimeManager::ClassSaveData>& OfflineTimeManager::ClassSaveData::Layout() {
    static const auto layout = engine::RecordLayout<ClassSaveData>().Field("dateTimeString", &ClassSaveData::dateTimeString);
    return layout;
}

bool OfflineTimeManager::ClassSaveData::GetDateTime(engine::Runtime& runtime, std::int64_t& utcTicks,
                                                    std::int64_t& localTicks) const {
    long long packed;
    if (!engine::ParseInt64(dateTimeString, packed)) return false;
    engine::WallClock& clock = engine::WallClock::Of(runtime);
    engine::DateTime decoded;
    if (!clock.Unpack(packed, decoded)) return false;
    localTicks = decoded.ticks;
    utcTicks = StoredInstant(static_cast<std::int64_t>(packed), decoded, clock.zone());
    return true;
}

void OfflineTimeManager::Register(engine::TypeRegistry& registry) {
    registry.Add<OfflineTimeManager>("OfflineTimeManager")
        .Property("ElapsedTimeInSeconds", [](const OfflineTimeManager& m) { return m.ElapsedTimeInSeconds(); })
        .Property("dateTimeString", [](const OfflineTimeManager& m) { return m.classSaveData.dateTimeString; })
        .Op("SaveDataLoad", &OfflineTimeManager::SaveDataLoad)
        .Op("CalculateOfflineEarnings", &OfflineTimeManager::CalculateOfflineEarnings)
        .Op("SaveDataSave", &OfflineTimeManager::SaveDataSave);
    // The one live instance belongs to a run: a new runtime has none yet.
    registry.OnEveryNewRuntime([] { instance = nullptr; });
}

void OfflineTimeManager::Awake() {
    // One live instance for the whole run; a copy in a later scene removes its own entity, but still
    // measures on its own fields, and only the first one's figure is read by the credit.
    if (instance == nullptr) {
        instance = this;
        entity().scene().MarkSurvivesSceneLoad(entity());
    } else {
        entity().scene().Destroy(entity());
    }
    SaveDataLoad();
    CalculateOfflineEarnings();
}

void OfflineTimeManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

OfflineTimeManager::ClassSaveData OfflineTimeManager::CreateSaveData() {
    return ClassSaveData{std::to_string(engine::WallClock::Of(runtime()).NowPacked())};
}

void OfflineTimeManager::SaveDataLoad() {
    engine::WallClock& clock = engine::WallClock::Of(runtime());
    if (PrefsJsonUtil::ExistData(runtime(), SaveKeyString)) {
        std::string why;
        auto record = PrefsJsonUtil::GetObject<ClassSaveData>(runtime(), SaveKeyString, why);
        std::int64_t utc = 0, local = 0;
        if (record && !record->GetDateTime(runtime(), utc, local)) why = "dateTimeString is not a date value";
        if (record && why.empty()) {
            classSaveData = *record;
            oldDateTime = local;
            oldInstantUtc = utc;
            engine::Log("アプリ開始時：セーブされていた時間:" + engine::FormatDateTime(oldDateTime));
            engine::Log("今の時間:" + engine::FormatDateTime(clock.Now().ticks));
            return;
        }
        // A damaged record counts as none: the game starts normally and the next save writes a good one.
        engine::Log(std::string("セーブデータ ") + SaveKeyString + " を読めないので無視: " + why);
    }
    engine::Log("セーブデータがないのでセーブデータ作成");
    classSaveData = CreateSaveData();
    engine::LocalTime now = clock.Now();
    oldDateTime = now.ticks;
    oldInstantUtc = now.utcTicks();
}

void OfflineTimeManager::CalculateOfflineEarnings() {
    engine::WallClock& clock = engine::WallClock::Of(runtime());
    engine::LocalTime now = clock.Now();
    // The elapsed time is the difference of the two instants, so a change of daylight saving time in
    // between neither adds an hour nor hides a real absence.
    if (oldInstantUtc > now.utcTicks()) {
        engine::LocalTime again = clock.Now();
        oldDateTime = again.ticks;
        oldInstantUtc = again.utcTicks();
    }
    elapsedTimeInSeconds = static_cast<float>(ElapsedWholeSeconds(oldInstantUtc, now.utcTicks()));
    engine::Log("オフラインでの経過時間:" + engine::FormatGeneral(elapsedTimeInSeconds) + "秒");
}

void OfflineTimeManager::SaveDataSave() {
    engine::WallClock& clock = engine::WallClock::Of(runtime());
    engine::Log("アプリ終了時：セーブ時の時間:" + engine::FormatDateTime(clock.Now().ticks));
    classSaveData.dateTimeString = std::to_string(clock.NowPacked());
    PrefsJsonUtil::SetObject(runtime(), SaveKeyString, classSaveData, true);
}


}  // namespace game
