/*
 * Steps through messageList with cooperating routines that share messageListIndex, wordCount and
 * isTapped with Update. DisplayMessage types a message, Update turns presses into state changes,
 * and NextTouch waits for the tap and starts DisplayMessage again for the next entry. wordCount
 * marks the phase: 0 while typing, the message's full length once it may be dismissed.
 */
#include "game/dialogue/TextMessageViewer.hpp"

#include "engine/app/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/TextTween.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"

namespace game {

void TextMessageViewer::Register(engine::TypeRegistry& registry) {
    // The progress fields can be read by name but not set from a scene; the two handles are
    // exposed as flags telling whether they differ from a default handle.
    registry.Add<TextMessageViewer>("TextMessageViewer")
        .Field("messageList", &TextMessageViewer::messageList)
        .Field("wordSpeed", &TextMessageViewer::wordSpeed)
        .Field("txtMessage", &TextMessageViewer::txtMessage)
        .Field("iconNextTap", &TextMessageViewer::iconNextTap)
        .Field("messageListIndex", &TextMessageViewer::messageListIndex, {.sceneSettable = false})
        .Field("wordCount", &TextMessageViewer::wordCount, {.sceneSettable = false})
        .Field("isTapped", &TextMessageViewer::isTapped, {.sceneSettable = false})
        .Field("isDisplayedAllMessage", &TextMessageViewer::isDisplayedAllMessage, {.sceneSettable = false})
        .Property("waitRoutine", [](const TextMessageViewer& v) { return v.waitRoutine != engine::RoutineObject{}; })
        .Property("tween", [](const TextMessageViewer& v) { return v.tween != engine::Tween{}; });
}

bool TextMessageViewer::HasMessage() const {
    return messageListIndex >= 0 && messageListIndex < static_cast<int>(messageList.size());
}

// Indexes without a check, so callers must have seen HasMessage return true.
const std::string& TextMessageViewer::CurrentMessage() const {
    return messageList[static_cast<std::size_t>(messageListIndex)];
}

// Returns 0 past the end of the list, which lets Update and the routines compare lengths without a
// separate check.
int TextMessageViewer::CurrentLength() const {
    return HasMessage() ? static_cast<int>(engine::Utf16Length(CurrentMessage())) : 0;
}

void TextMessageViewer::Start() { engine::StartRoutine(*this, DisplayMessage()); }

engine::Routine TextMessageViewer::DisplayMessage() {
    isTapped = false;
    if (txtMessage) txtMessage->SetText("");
    // Update takes a set handle to mean that typing can still be completed, so the previous
    // message's handle must be gone before this one starts.
    tween = {};
    if (waitRoutine.IsAlive()) {
        waitRoutine.Stop();
        waitRoutine = {};
    }
    if (!HasMessage() || !txtMessage) co_return;
    const std::string message = CurrentMessage();
    const int length = CurrentLength();
    // An empty message fails 0 < 0 and skips the typing. Its wordCount already equals its length,
    // so Update accepts a tap for it at once.
    while (wordCount < length) {
        tween = engine::TweenText(*txtMessage, message, wordSpeed * static_cast<float>(length))
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([] { engine::Log("全文表示 完了"); });
        waitRoutine = engine::StartRoutine(*this, WaitTime());
        co_await waitRoutine;
    }
    engine::StartRoutine(*this, NextTouch());
}

// A routine of its own, so that Update has a handle to stop. It uses the same formula as the
// tween: 20 units at 0.05 make 1 second.
engine::Routine TextMessageViewer::WaitTime() {
    co_await engine::WaitSeconds{wordSpeed * static_cast<float>(CurrentLength())};
}

engine::Routine TextMessageViewer::NextTouch() {
    co_await engine::NextFrame{};
    // From here on Update's length comparison holds and a press can set isTapped.
    wordCount = CurrentLength();
    if (iconNextTap) iconNextTap->SetActive(true);
    co_await engine::WaitUntil{[this] { return isTapped; }};
    if (iconNextTap) iconNextTap->SetActive(false);
    ++messageListIndex;
    // Must return to 0 before the next message. With 12 left over, a next message of length 8
    // would fail 12 < 8 and never be typed.
    wordCount = 0;
    if (messageListIndex < static_cast<int>(messageList.size())) engine::StartRoutine(*this, DisplayMessage());
    else isDisplayedAllMessage = true;
}

void TextMessageViewer::Update() {
    if (isDisplayedAllMessage || !HasMessage()) return;
    engine::Input& input = runtime().input();
    const bool pressed = input.PointerWentDown();
    // Every tap while a message shows is the viewer's (it completes the typing or moves on), so the claim
    // is renewed each frame until the tap that answers the last message.
    const bool answersLast = pressed && wordCount == CurrentLength() &&
                             messageListIndex + 1 >= static_cast<int>(messageList.size());
    // With three messages the last has index 2, and 2 + 1 >= 3 holds. The press that dismisses it
    // renews no claim, which leaves later presses to the scene.
    if (!answersLast) input.ClaimNextPress();
    if (!pressed) return;
    // The handle stays set after the typing has run out by itself, so the first tap takes this
    // branch then too; clearing it sends the second tap past it.
    if (tween != engine::Tween{}) {
        // Killed before the full text is written, or the running tween would overwrite it with a
        // partial line.
        tween.Kill();
        tween = {};
        if (waitRoutine != engine::RoutineObject{}) {
            waitRoutine.Stop();
            waitRoutine = {};
        }
        if (txtMessage) txtMessage->SetText(CurrentMessage());
        engine::StartRoutine(*this, NextTouch());
    }
    // For a message of length 12 the first tap compares 0 with 12 and marks nothing, because
    // NextTouch raises wordCount a frame later.
    if (wordCount == CurrentLength()) isTapped = true;
}

}  // namespace game
