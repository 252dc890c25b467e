/*
 * Turns the time spent away into stamina, once, when the component starts. Start clears the
 * run-time figures, loads the stored record and then computes the credit from the seconds that
 * OfflineTimeManager measured in its Awake, which must have run by then. Each full
 * `SecondsToAcquired` is worth one point, added to the Counter's `hp` up to its cap. The loaded
 * record only feeds this component's own running total.
 */
#include "game/core/OnlineManager.hpp"

#include <climits>
#include <cmath>

#include "engine/app/Log.hpp"
#include "engine/reflect/NumberText.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/core/Counter.hpp"
#include "game/core/OfflineTimeManager.hpp"
#include "game/core/PrefsJsonUtil.hpp"

namespace engine {
// Stands ahead of Register because a template specialization must be declared before the first use
// that would instantiate it.
template <>
struct FieldTraits<game::OnlineManager::_BaseSettings> {
    static std::string KindName() { return "settings {SecondsToAcquired}"; }
    static bool Read(const Value& v, game::OnlineManager::_BaseSettings& out, FieldContext& ctx) {
        const Value* s = v.IsObject() ? v.Find("SecondsToAcquired") : nullptr;
        // A value that is not an object and an object without the member both end here; the comma
        // expression reports the error and then yields false.
        if (!s) return detail::TypeError(ctx, "an object with SecondsToAcquired", v), false;
        FieldPointerGuard g(ctx, "SecondsToAcquired");
        return FieldTraits<double>::Read(*s, out.SecondsToAcquired, ctx);
    }
    static Value Write(const game::OnlineManager::_BaseSettings& s) {
        Value o = Value::MakeObject();
        o.Set("SecondsToAcquired", s.SecondsToAcquired);
        return o;
    }
};
}  // namespace engine

namespace game {

const engine::RecordLayout<OnlineManager::ClassSaveData>& OnlineManager::ClassSaveData::Layout() {
    // Built once, at the first call, and shared by all later ones, so the returned reference stays
    // valid.
    static const auto layout = engine::RecordLayout<ClassSaveData>()
                                   .Field("SaveResources", &ClassSaveData::SaveResources)
                                   .Field("SecondsToNextResourceTimer", &ClassSaveData::SecondsToNextResourceTimer);
    return layout;
}

void OnlineManager::Register(engine::TypeRegistry& registry) {
    registry.Add<OnlineManager>("OnlineManager")
        .Field("GetResourceNum", &OnlineManager::GetResourceNum, {.sceneSettable = false})
        .Field("counter", &OnlineManager::counter)
        .Field("BaseSettings", &OnlineManager::BaseSettings)
        .Field("mCurrentResources", &OnlineManager::mCurrentResources, {.sceneSettable = false})
        .Field("mSecondsToNextResourceTimer", &OnlineManager::mSecondsToNextResourceTimer, {.sceneSettable = false})
        .Op("SaveDataLoad", &OnlineManager::SaveDataLoad)
        .Op("SaveDataSave", &OnlineManager::SaveDataSave);
}

void OnlineManager::Start() {
    mCurrentResources = 0;
    mSecondsToNextResourceTimer = 0;
    // The record has to be loaded first: the calculation adds the new points to its
    // `SaveResources`.
    SaveDataLoad();
    CalculateOfflineEarnings();
}

// An unreadable record is logged and then handled like a missing one, so `classSaveData` is filled
// on either path.
void OnlineManager::SaveDataLoad() {
    if (PrefsJsonUtil::ExistData(runtime(), SaveKeyString)) {
        std::string why;
        if (auto record = PrefsJsonUtil::GetObject<ClassSaveData>(runtime(), SaveKeyString, why)) {
            classSaveData = *record;
            return;
        }
        engine::Log(std::string("セーブデータ ") + SaveKeyString + " を読めないので無視: " + why);
    }
    engine::Log("セーブデータがないのでセーブデータ作成");
    classSaveData = CreateSaveData();
}

void OnlineManager::CalculateOfflineEarnings() {
    // Without an OfflineTimeManager the elapsed time counts as 0, which credits no points.
    double e = OfflineTimeManager::instance ? static_cast<double>(OfflineTimeManager::instance->ElapsedTimeInSeconds()) : 0.0;
    engine::Log("OnlineManager経過時間:" + engine::FormatGeneral(e));
    // Only full intervals count: 650 s at 300 s a point gives 2, and 50 s remain as the rest
    // below. A setting of zero or less gives 0 points instead of a division.
    double points = BaseSettings.SecondsToAcquired > 0 ? std::trunc(e / BaseSettings.SecondsToAcquired) : 0.0;
    // Elapsed time is saturated and never negative here, but the setting could be tiny: keep the count in range.
    GetResourceNum = points >= INT_MAX ? INT_MAX : points <= INT_MIN ? INT_MIN : static_cast<int>(points);
    engine::Log("オフライン獲得資源数:" + std::to_string(GetResourceNum));
    mSecondsToNextResourceTimer = e - BaseSettings.SecondsToAcquired * GetResourceNum;
    engine::Log("資源獲得に達さなくて余った時間:" + engine::FormatFixed(mSecondsToNextResourceTimer, 3));

    // The running total and the carried remainder reach neither stamina nor the store.
    mCurrentResources = SaturatingAdd(classSaveData.SaveResources, GetResourceNum);
    if (mSecondsToNextResourceTimer + classSaveData.SecondsToNextResourceTimer > BaseSettings.SecondsToAcquired) {
        mSecondsToNextResourceTimer -= BaseSettings.SecondsToAcquired;
        mCurrentResources = SaturatingAdd(mCurrentResources, 1);
    }

    // Stamina of 95 with 20 points and a cap of 100 ends at 100. Counter's own Start does not
    // touch `hp`, so either component may start first. With no counter assigned, the points are
    // not credited.
    if (Counter* c = counter.get()) {
        c->hp = c->hp + static_cast<float>(GetResourceNum);
        if (c->hp > c->maxHp) c->hp = c->maxHp;
    }
}

void OnlineManager::SaveDataSave() { PrefsJsonUtil::SetObject(runtime(), SaveKeyString, classSaveData, true); }


}  // namespace game
