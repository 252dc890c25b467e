// The avatar's tap response.
#include "game/interaction/PlayerClicked.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/interaction/DofController.hpp"

namespace game {

// Answers a tap with a timed sequence: the blocker panel goes up, the visual is punched and the
// end of the sequence takes the panel down, while the view change is requested at once.
void PlayerClicked::Register(engine::TypeRegistry& registry) {
    registry.Add<PlayerClicked>("PlayerClicked")
        .Field("script", &PlayerClicked::script)
        .Field("visual", &PlayerClicked::visual)
        .Field("fadePanel", &PlayerClicked::fadePanel)
        .Op("Clicked", &PlayerClicked::Clicked);
}

void PlayerClicked::Clicked() {
    engine::Log("コハクをクリックしたよ");
    if (fadePanel) fadePanel->SetActive(true);

    engine::Sequence sequence(runtime());
    // Without a visual, an empty interval of the same length takes the punch's place, so the panel
    // still blocks for the full time.
    if (visual) sequence.Append(engine::TweenTapPunch(visual->transform()));
    else sequence.AppendInterval(engine::kTapPunch.duration);
    // The completion captures this copy instead of the component, and tests it again when it runs.
    engine::EntityRef panel = fadePanel;
    sequence.OnComplete([panel] {
        if (panel) panel->SetActive(false);
    });

    if (script) script->ViewPlayer();
}

}  // namespace game
