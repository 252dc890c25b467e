// Turns the offline time measured at creation into whole stamina points at start and adds them to the
// counter, capped at its maximum. Its own record is written back unchanged at every pause, focus loss and
// quit.
#pragma once

#include "engine/scene/Component.hpp"
#include "game/core/SaveOnLeave.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/store/RecordJson.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class Counter;

class OnlineManager : public SaveOnLeave {
public:
    static void Register(engine::TypeRegistry& registry);

    struct _BaseSettings {
        double SecondsToAcquired = 5;
    };
    struct ClassSaveData {
        int SaveResources = 0;
        double SecondsToNextResourceTimer = 0;
        static const engine::RecordLayout<ClassSaveData>& Layout();
    };

    static constexpr const char* SaveKeyString = "OnlineManager00";

    int GetResourceNum = 0;
    engine::Ref<Counter> counter;
    _BaseSettings BaseSettings;
    ClassSaveData classSaveData;

    void SaveDataLoad();
    void SaveDataSave() override;
    ClassSaveData CreateSaveData() { return {}; }

    void Start() override;

private:
    void CalculateOfflineEarnings();

    int mCurrentResources = 0;
    double mSecondsToNextResourceTimer = 0;
};

}  // namespace game
