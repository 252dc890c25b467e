/*
 * Plays one spoken line as a chain of callbacks. OnEnter starts the typing tween, its completion
 * starts the NextTouch routine, and the answer leads to FadeAll, whose text fade calls Continue.
 * OnEnter and FadeAll use txtMessage and sayPanel unchecked and rely on Validate having refused a
 * command without them. The handles typing_ and nextTouch_ exist so that OnStopped can cut the
 * chain in either phase.
 */
#include "game/dialogue/SayDO.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/story/StoryProgram.hpp"
#include "engine/tween/TextTween.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"

namespace game {

void SayDO::Register(engine::TypeRegistry& registry) {
    // The canvas reference and the two handles are left out, being runtime state that Start and
    // OnEnter fill.
    engine::StoryCommands(registry)
        .Add<SayDO>("SayDO", {.category = "Narrative", .help = "Writes text in a dialog box."})
        .Field("targetTextObject", &SayDO::targetTextObject)
        .Field("text", &SayDO::text)
        .Field("description", &SayDO::description)
        .Field("txtMessage", &SayDO::txtMessage)
        .Field("txtSize", &SayDO::txtSize)
        .Field("wordSpeed", &SayDO::wordSpeed)
        .Field("iconNextTap", &SayDO::iconNextTap)
        .Field("sayPanel", &SayDO::sayPanel)
        .Field("sayCanvas", &SayDO::sayCanvas)
        .Field("kuti", &SayDO::kuti)
        .Field("clicktoNext", &SayDO::clicktoNext);
}

namespace {

// Reports at most one error per field, and tells an empty reference from an entity that lacks the
// component. The guard ties the error to the named field.
template <class C>
bool Require(engine::StoryLoadContext& load, const engine::EntityRef& e, const char* field, const char* component) {
    if (e && e->GetComponent<C>()) return true;
    engine::FieldPointerGuard guard(load.fields(), field);
    if (!e) load.Error(std::string("SayDO needs '") + field + "': an entity that carries the " + component + " component");
    else load.Error(std::string("SayDO's '") + field + "' entity '" + e->Path() + "' has no " + component + " component");
    return false;
}

// Null for an empty reference as well as for an entity without an Image, which turns FadeImage
// into a no-op in both cases.
engine::Image* ImageOf(const engine::EntityRef& e) { return e ? e->GetComponent<engine::Image>() : nullptr; }

void FadeImage(const engine::EntityRef& e, float alpha, float seconds) {
    if (engine::Image* image = ImageOf(e)) engine::TweenAlpha(*image, alpha, seconds);
}

}  // namespace

bool SayDO::Validate(engine::StoryLoadContext& load) {
    bool ok = true;
    // This reference is typed as Text already, so only emptiness has to be tested, without
    // Require.
    if (!txtMessage) {
        engine::FieldPointerGuard guard(load.fields(), "txtMessage");
        load.Error("SayDO needs 'txtMessage': an entity that carries the Text component");
        ok = false;
    }
    // Require stands left of && so that it runs even when ok is already false. Swapping the
    // operands would stop at the first bad field instead of reporting them all in one load.
    ok = Require<engine::Image>(load, iconNextTap, "iconNextTap", "Image") && ok;
    ok = Require<engine::Image>(load, sayPanel, "sayPanel", "Image") && ok;
    ok = Require<engine::Canvas>(load, sayCanvas, "sayCanvas", "Canvas") && ok;
    ok = Require<engine::Image>(load, kuti, "kuti", "Image") && ok;
    return ok;
}

void SayDO::Start() {
    canvas = sayCanvas ? sayCanvas->GetComponent<engine::Canvas>() : nullptr;
    if (canvas) canvas->SetSortingOrder(1);
}

void SayDO::OnEnter() {
    engine::Text& label = *txtMessage;
    label.SetFontSize(txtSize);
    label.SetText("");
    FadeImage(sayPanel, 1, 0.5f);
    FadeImage(kuti, 1, 0.5f);
    engine::TweenAlpha(label, 1, 0.1f);

    engine::Flowchart& flowchart = GetFlowchart();
    // Variables are substituted before the length is taken below, so the typing time counts the
    // inserted values and not the reference names.
    std::string line = flowchart.SubstituteVariables(flowchart.TextOf(text));
    if (!targetTextObject) {
        Continue();
        return;
    }
    // A Text wins over an InputField on the same entity. With neither, the line is still typed
    // into txtMessage.
    if (auto* target = targetTextObject->GetComponent<engine::Text>()) target->SetText(line);
    else if (auto* field = targetTextObject->GetComponent<engine::InputField>()) field->SetText(line);

    sayPanel->SetActive(true);
    // At the default wordSpeed of 0.05, a line of 20 UTF-16 units types for 1 second. An empty
    // line gives 0 seconds.
    float seconds = wordSpeed * static_cast<float>(engine::Utf16Length(line));
    // Linked to the flowchart: the callback reaches into this command, which lives as long as its story.
    typing_ = engine::TweenText(label, line, seconds, {.richText = true})
                  .SetEase(engine::Ease::Linear)
                  .SetLink(flowchart.entity())
                  .OnComplete([this] {
                      // The handle is kept because the routine belongs to the flowchart's
                      // component, and OnStopped needs a way to end this one alone.
                      nextTouch_ = engine::StartRoutine(GetFlowchart(), NextTouch());
                  });
}

void SayDO::OnStopped() {
    // Killing the tween drops its completion callback too, so a stop during typing cannot start
    // NextTouch afterwards.
    typing_.Kill();
    nextTouch_.Stop();
}

// The text fade carries the continuation, so textSeconds decides when the story goes on; the image
// fades have fixed times and nothing waits for them.
void SayDO::FadeAll(float imageAlpha, float textAlpha, float textSeconds) {
    FadeImage(iconNextTap, imageAlpha, 0.2f);
    FadeImage(sayPanel, imageAlpha, 0.5f);
    FadeImage(kuti, imageAlpha, 0.5f);
    engine::TweenAlpha(*txtMessage, textAlpha, textSeconds).SetLink(GetFlowchart().entity()).OnComplete([this] {
        Continue();
    });
}

engine::Routine SayDO::NextTouch() {
    engine::Input* input = &GetFlowchart().runtime().input();
    // Claimed before the first wait, since the renewal in the loop below begins a frame later and
    // would leave that frame's press open to the scene.
    input->ClaimNextPress();
    co_await engine::NextFrame{};
    FadeImage(iconNextTap, 1, 0.2f);
    // The tap that answers the line is the line's alone: the claim, renewed while the line waits, keeps
    // it from the buttons and scene objects under the finger.
    co_await engine::WaitUntil{[input] {
        // The answer is read before the claim is renewed. In the frame that answers, no new claim
        // is made, so the press after it is free for the rest of the game.
        bool answered = input->PointerWentDown() || input->GetButtonDown("Submit");
        if (!answered) input->ClaimNextPress();
        return answered;
    }};
    // FadeAll returns at once, so this routine waits out the same 0.5 seconds itself before it
    // blanks the label.
    if (clicktoNext) {
        FadeAll(0, 0, 0.5f);
        co_await engine::WaitSeconds{0.5f};
        txtMessage->SetText(" ");
        co_return;
    }
    if (canvas) canvas->SetSortingOrder(0);
    FadeAll(0.4f, 0.6f, 0.5f);
}

// A literal is returned without asking the flowchart; a text bound to a variable goes through
// TextOf. References inside the text stay as written, because SubstituteVariables is not applied
// here.
std::string SayDO::GetSummary() const {
    if (!targetTextObject) return "Error: No text object selected";
    std::string value = text.variable.empty() ? text.literal : GetFlowchart().TextOf(text);
    return targetTextObject->name() + " : " + value;
}

}  // namespace game
