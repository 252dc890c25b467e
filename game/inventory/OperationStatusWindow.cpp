// Opening, closing and paging the status window.
#include "game/inventory/OperationStatusWindow.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/ui/UiSystem.hpp"

namespace game {

// Switches the pause window and its pages, taking the flowchart's variables as the authority when
// there is one. Update and CloseWindow both refresh talkingNow and lead to Toggle, but only Update
// lets it hold them back. Toggle writes the negated pause flag to the story, flips the window and
// returns to the first page through ChangeWindow, which also serves the menu buttons' page
// requests. These two statics are shared by all instances.
bool OperationStatusWindow::pauzingNow = false;
bool OperationStatusWindow::talkingNow = false;

void OperationStatusWindow::Register(engine::TypeRegistry& registry) {
    registry.Add<OperationStatusWindow>("OperationStatusWindow")
        .Field("flowchart", &OperationStatusWindow::flowchart)
        .Static("pauzingNow", &OperationStatusWindow::pauzingNow)
        .Static("talkingNow", &OperationStatusWindow::talkingNow)
        .Field("propertyWindow", &OperationStatusWindow::propertyWindow)
        .Field("windowLists", &OperationStatusWindow::windowLists)
        .Op("CloseWindow", &OperationStatusWindow::CloseWindow)
        .Op("ChangeWindow", &OperationStatusWindow::ChangeWindow);
}

void OperationStatusWindow::Update() {
    ReadTalking();
    if (talkingNow) return;
    if (!runtime().input().GetButtonDown("Start")) return;
    Toggle();
}

void OperationStatusWindow::CloseWindow() {
    ReadTalking();
    Toggle();
}

void OperationStatusWindow::ReadTalking() { talkingNow = flowchart ? flowchart->GetBooleanVariable("TalkingNow") : false; }

void OperationStatusWindow::Toggle() {
    // A story value of false becomes true here and is written back next. Without a flowchart the
    // static copy is negated instead, so pausing still alternates.
    pauzingNow = !(flowchart ? flowchart->GetBooleanVariable("PauzingNow") : pauzingNow);
    if (flowchart) flowchart->SetBooleanVariable("PauzingNow", pauzingNow);
    if (propertyWindow) propertyWindow->SetActive(!propertyWindow->activeSelf());
    // Runs on closing as well as on opening, so the window is already back on its first page
    // before it is next shown.
    if (!windowLists.empty()) ChangeWindow(windowLists[0]);
}

void OperationStatusWindow::ChangeWindow(engine::EntityRef window) {
    if (windowLists.empty()) return;
    auto& ui = runtime().system<engine::UiSystem>();
    for (const engine::EntityRef& page : windowLists) {
        if (!page) continue;
        if (page == window) {
            page->SetActive(true);
            // Drops the old focus first; if the page's "MenuArea" is missing or has no children,
            // nothing below selects a replacement.
            ui.SetSelected(nullptr);
        } else {
            page->SetActive(false);
        }
    }
    // A null window matches no page, so by now every listed page has been hidden and no new focus
    // is given.
    if (!window) return;
    engine::Entity* menu = window->Find("MenuArea");
    if (menu != nullptr && menu->childCount() > 0) ui.SetSelected(menu->GetChild(0));
}

}  // namespace game
