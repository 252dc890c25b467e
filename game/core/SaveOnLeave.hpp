// The offline-time records are written whenever the player leaves the app: on quit, on a pause, on a
// loss of focus, each with its log line. Both record keepers share this behaviour.
#pragma once

#include "engine/app/Log.hpp"
#include "engine/scene/Component.hpp"

namespace game {

class SaveOnLeave : public engine::Component {
public:
    virtual void SaveDataSave() = 0;

    void OnAppQuit() override {
        engine::Log("アプリが中断されたのでセーブ");
        SaveDataSave();
    }
    void OnAppPause(bool paused) override {
        if (!paused) return;
        engine::Log("アプリが中断されたのでセーブ");
        SaveDataSave();
    }
    void OnAppFocus(bool focused) override {
        if (focused) return;
        engine::Log("アプリのフォーカスが外れたのでセーブ");
        SaveDataSave();
    }
};

}  // namespace game
