// The thinking prompt's sequence.
#include "game/progression/ThinkSettings.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/menus/UIMove.hpp"

namespace game {

namespace {

// Carries one submitted thought through a chain of timed stages, each started when the one before
// completes: TextAppare types it out, TextMove floats it away, and FinishMoveClose resets the
// scene and chooses the ending. The choice is made at submission and kept in isCallingBigbird and
// isCallingCredit until the ending that uses it clears the flag. The touch blocker raised at
// submission comes down again in either ending. Missing references skip their own step, while the
// timing and the chain go on.
constexpr const char* kBigBirdName = "デカイトリ";
constexpr const char* kCreditsWord = "クレジット";
const engine::Vector2 kRestPosition{0, -450};
const engine::Vector2 kFloatAwayPosition{0, 1800};

// Decodes one UTF-8 character at `i` and moves past it; a byte that does not start a whole character
// stands for itself.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // `extra` is the number of bytes that follow the lead byte: 0xE3, which starts "デ", gives 2.
    // ASCII gives 0, and so does a stray continuation byte (0x80 to 0xBF).
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // The last byte needed is at i + extra, so a character cut off by the end of the string is
    // caught here, before the loop could read past it.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return lead;
    }
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
    // bytes. The ideographic space E3 80 80 starts as 3, becomes 0xC0 after the second byte and
    // 0x3000 after the third.
    char32_t cp = lead & (0x3Fu >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded
            // afresh on the next call.
            ++i;
            return lead;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    i += extra + 1;
    return cp;
}

// Works on code points, not bytes, which is how 0x3000 from a Japanese keyboard is recognised. The
// range ending at 0x200A leaves out the zero-width space 0x200B, so a text holding one is not
// blank.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

// NextCodePoint moves `i` on by at least one byte per call, which is what ends this loop. An empty
// text never enters it and counts as blank.
bool IsBlankText(const std::string& text) {
    for (std::size_t i = 0; i < text.size();)
        if (!IsWhiteSpace(NextCodePoint(text, i))) return false;
    return true;
}

void ThinkSettings::Register(engine::TypeRegistry& registry) {
    // The fields marked as not settable from a scene are the ones this component fills itself: two
    // looked up in Start, two flags raised by TextAppare.
    registry.Add<ThinkSettings>("ThinkSettings")
        .Field("text", &ThinkSettings::text)
        .Field("inputField", &ThinkSettings::inputField)
        .Field("wordSpeed", &ThinkSettings::wordSpeed)
        .Field("rectTransform", &ThinkSettings::rectTransform, {.sceneSettable = false})
        .Field("fadePanel", &ThinkSettings::fadePanel)
        .Field("movePanel", &ThinkSettings::movePanel)
        .Field("uiMove", &ThinkSettings::uiMove)
        .Field("visual", &ThinkSettings::visual)
        .Field("animator", &ThinkSettings::animator, {.sceneSettable = false})
        .Field("isCallingBigbird", &ThinkSettings::isCallingBigbird, {.sceneSettable = false})
        .Field("bigBirdObj", &ThinkSettings::bigBirdObj)
        .Field("isCallingCredit", &ThinkSettings::isCallingCredit, {.sceneSettable = false})
        .Field("flowchart", &ThinkSettings::flowchart)
        .Field("message", &ThinkSettings::message)
        .Op("TextAppare", &ThinkSettings::TextAppare)
        .Op("TextMove", &ThinkSettings::TextMove)
        .Op("FinishMoveClose", &ThinkSettings::FinishMoveClose)
        .Op("CallBigbird", &ThinkSettings::CallBigbird)
        .Op("FinishCallBigbird", &ThinkSettings::FinishCallBigbird);
}

void ThinkSettings::Start() {
    // Both lookups fall back to null when the entity is not set, and the later stages test for
    // that before using them.
    rectTransform = movePanel ? movePanel->GetComponent<engine::RectTransform>() : nullptr;
    animator = visual ? visual->GetComponent<engine::Animator>() : nullptr;
}

void ThinkSettings::TextAppare() {
    // A missing input field reads as an empty thought and so takes the cancel path below.
    const std::string thought = inputField ? inputField->text() : std::string();
    if (IsBlankText(thought)) {
        SetThinking(false);
        SetBlocker(false);
        engine::Log("入力無し");
        return;
    }
    if (uiMove) uiMove->MenuMoveDown();
    engine::Log(thought);
    SetBlocker(true);
    if (text) {
        engine::TweenAlpha(*text, 1, 2);
        // The time grows with the thought: "クレジット" is 5 UTF-16 units, so at the default wordSpeed
        // of 0.1 it types out in 0.5 s. The 2 s fade-in runs separately, and only the typing's end
        // leads on to TextMove.
        const float duration = wordSpeed * static_cast<float>(engine::Utf16Length(thought));
        engine::TweenText(*text, thought, duration, {.richText = true})
            .SetEase(engine::Ease::Linear)
            .SetLink(entity())
            .OnComplete([this] { TextMove(); });
    } else {
        TextMove();  // nothing to show: the sequence still runs, so the blocker comes down in the end
    }
    // The bird's name may stand anywhere in the thought, while the credits word must be all of it.
    // Setting the flags after the sequence has started is early enough, since FinishMoveClose
    // reads them only when TextMove's 9 s are over.
    if (thought.find(kBigBirdName) != std::string::npos) {
        // A summons already on its way, or the bird already here: the thought still floats away, but the
        // field keeps what was typed.
        if (isCallingBigbird || (bigBirdObj && bigBirdObj->activeSelf())) return;
        engine::Log("デカイトリ召喚中フラグ");
        isCallingBigbird = true;
    } else if (thought == kCreditsWord) {
        // A repeated credits request also returns before the field is cleared, so the typed word
        // stays.
        if (isCallingCredit) return;
        isCallingCredit = true;
    }
    // Reached by ordinary thoughts and by the one that has just raised a flag.
    if (inputField) inputField->SetText("");
}

void ThinkSettings::TextMove() {
    engine::Sequence sequence(runtime());
    // The link ties the sequence to this entity, which matters because its completion calls back
    // into this component.
    sequence.SetLink(entity()).AppendInterval(2);
    if (text) {
        sequence.Append(engine::TweenShakePosition(text->transform(), {.duration = 1, .strength = engine::Uniform(5), .vibrato = 30,
                                                                     .randomness = 1, .snapping = false, .fadeOut = false}));
    } else {
        // Stands in for the 1 s tremble so that the total stays 2 + 1 + 6 = 9 s without a text.
        sequence.AppendInterval(1);
    }
    // The float away: everything below starts together with this 6 s stretch.
    sequence.AppendInterval(6);
    if (text) {
        sequence.Join(engine::TweenAlpha(*text, 0, 6))
            .Join(engine::TweenShakePosition(text->transform(), {.duration = 3, .strength = engine::Uniform(100), .vibrato = 30,
                                                               .randomness = 30, .snapping = false, .fadeOut = true}));
    }
    if (rectTransform) {
        // In-quad covers a quarter of the way in half the time: from rest, after 3 s, the scale is
        // 1 + 5 x 0.25 = 2.25 and y is -450 + 2250 x 0.25 = 112.5.
        sequence.Join(engine::TweenScale(rectTransform->transform(), 6, 6).SetEase(engine::Ease::InQuad))
            .Join(engine::TweenAnchoredPosition(*rectTransform, kFloatAwayPosition, 6).SetEase(engine::Ease::InQuad));
    }
    sequence.OnComplete([this] { FinishMoveClose(); }).Play();
}

void ThinkSettings::FinishMoveClose() {
    if (text) {
        // The alpha stays at the 0 that the float away left; TextAppare fades it back to 1 for the
        // next thought.
        text->SetText("");
        text->transform().SetLocalScale(engine::Vector3::One());
    }
    if (rectTransform) {
        rectTransform->SetAnchoredPosition(kRestPosition);
        rectTransform->transform().SetLocalScale(engine::Vector3::One());
    }
    SetThinking(false);
    // The blocker is still up when this branch returns: FinishCallBigbird takes it down and raises
    // the menu bar.
    if (isCallingBigbird) {
        CallBigbird();
        return;
    }
    SetBlocker(false);
    if (isCallingCredit) {
        if (flowchart) flowchart->SendMessage(message);
        // Cleared even when there is no flowchart to tell; otherwise TextAppare would treat every
        // later credits request as already pending.
        isCallingCredit = false;
    } else {
        if (uiMove) uiMove->MenuMoveUp();
    }
}

void ThinkSettings::CallBigbird() {
    if (bigBirdObj) {
        bigBirdObj->SetActive(true);
        engine::TweenScale(bigBirdObj->transform(), engine::Vector3{0.1f, 0.1f, 0.1f}, 1);
    }
    // Called outside the check so that a missing bird entity cannot leave the blocker up and the
    // summons pending.
    FinishCallBigbird();
}

void ThinkSettings::FinishCallBigbird() {
    isCallingBigbird = false;
    SetBlocker(false);
    if (uiMove) uiMove->MenuMoveUp();
}

void ThinkSettings::SetThinking(bool on) {
    if (animator) animator->SetBool("isThinking", on);
}

void ThinkSettings::SetBlocker(bool up) {
    if (fadePanel) fadePanel->SetActive(up);
}

}  // namespace game
