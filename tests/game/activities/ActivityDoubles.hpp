// Stand-ins for the pieces of other subsystems that the campfire components talk to: a story level that a
// test sets, and a talk panel that counts its openings and, like every pop-up, ignores them while one moves.
#pragma once

#include "engine/reflect/TypeRegistry.hpp"
#include "game/GameTypes.hpp"
#include "game/menus/UIOpenClose.hpp"
#include "game/progression/KaihouLevel.hpp"

namespace activitytest {

class TestKaihouLevel : public game::KaihouLevel {};

class TestTalkPanel : public game::UIOpenClose {
public:
    int opened = 0;
    void PanelFadeIn() {
        if (!UIMovingNow) ++opened;
    }
};

inline void RegisterTypes(engine::TypeRegistry& r) {
    game::RegisterAllTypes(r);
    r.Add<TestKaihouLevel>("TestKaihouLevel").Field("storyLv", &TestKaihouLevel::storyLv);
    r.Add<TestTalkPanel>("TestTalkPanel").Field("opened", &TestTalkPanel::opened, {.sceneSettable = false})
        .Op("PanelFadeIn", &TestTalkPanel::PanelFadeIn);
}

}  // namespace activitytest
