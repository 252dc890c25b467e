/*
 * Fades a canvas group in and out and reports the end of closing to the story. Input switches at
 * once through blocksRaycasts, while alpha follows over the fade. Closing is a chain: ClosePage
 * starts the fade, its completion starts CloseRoutine, and the routine sends the message.
 */
#include "game/menus/PageClose.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/UiTweens.hpp"

namespace game {

void PageClose::Register(engine::TypeRegistry& registry) {
    registry.Add<PageClose>("PageClose")
        .Field("pageWindow", &PageClose::pageWindow)
        .Field("firstSelect", &PageClose::firstSelect)
        .Field("flowchart", &PageClose::flowchart)
        .Field("message", &PageClose::message)
        .Op("OpenPage", &PageClose::OpenPage)
        .Op("ClosePage", &PageClose::ClosePage);
}

namespace {

// Null for an unset reference as well as for an entity without a group; both callers check.
engine::CanvasGroup* GroupOf(const engine::EntityRef& e) { return e ? e->GetComponent<engine::CanvasGroup>() : nullptr; }

}  // namespace

void PageClose::OpenPage() {
    if (engine::CanvasGroup* group = GroupOf(pageWindow)) {
        group->blocksRaycasts = true;
        engine::TweenAlpha(*group, 1, 0.2f);
    }
    runtime().system<engine::UiSystem>().SetSelected(firstSelect.get());
    engine::Log("図鑑開いた");
}

void PageClose::ClosePage() {
    const engine::Input& input = runtime().input();
    // Bound to a button: only the press itself closes the page, not a call from elsewhere.
    if (!input.PointerWentDown() && !input.GetButtonDown("Submit")) return;
    engine::CanvasGroup* group = GroupOf(pageWindow);
    if (group) {
        group->blocksRaycasts = false;  // one press closes it; what lies below answers the next
        engine::TweenAlpha(*group, 0, 0.2f).SetLink(entity()).OnComplete([this] { engine::StartRoutine(*this, CloseRoutine()); });
    }
    engine::Log("図鑑とじるメッセージ送信");
    GiveUpFocus();
    // Without a group no fade will complete, so the routine starts here and the story still gets
    // its message.
    if (!group) engine::StartRoutine(*this, CloseRoutine());
}

// Climbs from the focused element through its parents, so focus deep inside the page counts too.
// firstSelect is compared as well, in case it lies outside pageWindow; focus elsewhere stays.
void PageClose::GiveUpFocus() {
    engine::UiSystem& ui = runtime().system<engine::UiSystem>();
    for (engine::Entity* e = ui.currentSelected(); e; e = e->parent())
        if (e == pageWindow.get() || e == firstSelect.get()) {
            ui.SetSelected(nullptr);
            return;
        }
}

engine::Routine PageClose::CloseRoutine() {
    co_await engine::NextFrame{};
    if (flowchart) flowchart->SendMessage(message);
    engine::Log("図鑑閉じた");
}

}  // namespace game
