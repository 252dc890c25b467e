// The status-window fixture (fixtures/statuswindow.json) loaded with the story's "HaveItem" booleans set
// as a saved story would have them before the first frame.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/story/Flowchart.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameTypes.hpp"
#include "tests/support/Harness.hpp"

namespace inventorytest {

inline const char* kWindow = "UI/PropertyWindow";

// A runtime that loads art from `contentDir` (the game's own content unless a test says otherwise).
inline engine::RuntimeConfig ContentConfig(std::string contentDir = EMBERISLE_CONTENT_DIR) {
    engine::RuntimeConfig config;
    config.contentDir = std::move(contentDir);
    return config;
}

struct StatusWindow {
    engine::test::Harness h;

    explicit StatusWindow(std::initializer_list<int> held = {}, engine::RuntimeConfig config = ContentConfig())
        : h(game::RegisterAllTypes, std::move(config)) {
        loaded = h.LoadFile(engine::test::FixturePath("game/inventory/fixtures/statuswindow.json"));
        if (!loaded) return;
        for (int i : held) story().SetBooleanVariable("HaveItem" + std::to_string(i), true);
    }
    engine::Flowchart& story() { return *h.Get<engine::Flowchart>("Story"); }
    engine::Entity* focus() { return h.runtime().system<engine::UiSystem>().currentSelected(); }
    std::string FocusPath() { return focus() ? focus()->Path() : std::string("(none)"); }
    engine::Entity& window() { return *h.Find(kWindow); }
    engine::Entity* Page(const std::string& name) { return h.Find(std::string(kWindow) + "/" + name); }

    bool loaded = false;
};

}  // namespace inventorytest
