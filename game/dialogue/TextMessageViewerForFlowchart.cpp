/*
 * Types the text of sayText into txtMessage and closes the panel on a tap. ViewText opens the line
 * and starts NextTouch, which waits for isTapped; Update sets that flag from pointer presses.
 * sayText must hold the line before ViewText is called, and its length, compared with wordCount,
 * decides whether a press counts.
 */
#include "game/dialogue/TextMessageViewerForFlowchart.hpp"

#include "engine/input/Input.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/TextTween.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"

namespace game {

void TextMessageViewerForFlowchart::Register(engine::TypeRegistry& registry) {
    registry.Add<TextMessageViewerForFlowchart>("TextMessageViewerForFlowchart")
        .Field("txtMessage", &TextMessageViewerForFlowchart::txtMessage)
        .Field("sayText", &TextMessageViewerForFlowchart::sayText)
        .Field("wordCount", &TextMessageViewerForFlowchart::wordCount, {.sceneSettable = false})
        .Field("iconNextTap", &TextMessageViewerForFlowchart::iconNextTap)
        .Field("isTapped", &TextMessageViewerForFlowchart::isTapped, {.sceneSettable = false})
        .Property("tween", [](const TextMessageViewerForFlowchart& v) { return v.tween != engine::Tween{}; })
        .Field("sayPanel", &TextMessageViewerForFlowchart::sayPanel)
        .Op("ViewText", &TextMessageViewerForFlowchart::ViewText);
}

// Measured afresh from the source label at each call; a missing label counts as 0.
int TextMessageViewerForFlowchart::SayTextLength() const {
    return sayText ? static_cast<int>(engine::Utf16Length(sayText->GetText())) : 0;
}

void TextMessageViewerForFlowchart::ViewText() {
    // While no line is open, wordCount and an emptied sayText both measure 0, so any press sets
    // this flag. Left set, it would close the new line at once.
    isTapped = false;
    if (txtMessage) txtMessage->SetText("");
    tween = {};
    if (sayPanel) sayPanel->SetActive(true);
    if (txtMessage && sayText) tween = engine::TweenText(*txtMessage, sayText->GetText(), 2.0f);
    // Covers the frame that NextTouch lets pass before its wait starts renewing the claim.
    runtime().input().ClaimNextPress();
    engine::StartRoutine(*this, NextTouch());
}

engine::Routine TextMessageViewerForFlowchart::NextTouch() {
    engine::Input* input = &runtime().input();
    co_await engine::NextFrame{};
    wordCount = SayTextLength();
    if (iconNextTap) iconNextTap->SetActive(true);
    // The tap that closes the line is the line's alone: the claim, renewed while the line is open, keeps
    // it from the buttons and scene objects under the finger.
    co_await engine::WaitUntil{[this, input] {
        if (!isTapped) input->ClaimNextPress();
        return isTapped;
    }};
    if (sayText) sayText->SetText("");
    // The tap may come before the 2 seconds are over, for instance at 0.5, and the typing would
    // otherwise go on writing into the closed line's label.
    tween.Kill();
    tween = {};
    wordCount = 0;
    if (iconNextTap) iconNextTap->SetActive(false);
    if (sayPanel) sayPanel->SetActive(false);
}

void TextMessageViewerForFlowchart::Update() {
    // For a line of 10 units, 0 == 10 rejects a press until NextTouch has stored the length; then
    // 10 == 10 accepts it.
    if (runtime().input().PointerWentDown() && wordCount == SayTextLength()) isTapped = true;
}

}  // namespace game
