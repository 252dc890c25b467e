// Input fields: typed text reaches only the focused field, "Submit" ends the edit, code can set the
// text, and the length limit counts UTF-16 units without splitting a character.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/engine/ui/UiProbe.hpp"

namespace engine::test {
namespace {

// Drives one input field end to end: the fixture loads this scene afresh for each test, input
// reaches the field through the harness, and frames are run so that the UI handles it. The field's
// three events are bound to a probe that writes to the log, so the log shows which events ran,
// with what text and in what order. Label and Hint are not raycast targets, which leaves the image
// on Prompt to take the tap.
constexpr const char* kScene = R"({"entities": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Prompt", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [800, 100]}}, {"type": "Image"},
      {"type": "InputField", "fields": {"textComponent": "@UI/Prompt/Label", "placeholder": "@UI/Prompt/Hint",
        "onValueChanged": [{"target": "@Probe", "call": "UiProbe.Changed"}],
        "onEndEdit": [{"target": "@Probe", "call": "UiProbe.Ended"}],
        "onSubmit": [{"target": "@Probe", "call": "UiProbe.Submitted"}]}}],
     "children": [
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"raycastTarget": false}}]},
      {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "...", "raycastTarget": false}}]}]}]},
  {"name": "Probe", "components": [{"type": "UiProbe"}]}
]})";

struct FieldFixture : ::testing::Test {
    Harness h{UiProbe::Register};
    InputField* field = nullptr;
    void SetUp() override {
        ASSERT_TRUE(h.LoadText(kScene));
        h.Frame();
        field = h.Get<InputField>("UI/Prompt");
    }
    void At(const std::string& line) {
        h.Input(fmt::format("{} {}", h.now() + 0.05, line));
        h.Frame(3);
    }
    using Lines = std::vector<std::string>;
};

TEST_F(FieldFixture, TypedTextGoesToTheFocusedFieldAndSubmitEndsTheEdit) {
    At("text ignored");
    EXPECT_EQ(field->text(), "");
    At("tap UI/Prompt");
    At("text デカイトリ");
    EXPECT_EQ(field->text(), "デカイトリ");
    EXPECT_EQ(h.Get<Text>("UI/Prompt/Label")->text, "デカイトリ|") << "the caret shows while the field has the focus";
    EXPECT_FALSE(h.Find("UI/Prompt/Hint")->activeSelf());
    At("press Submit");
    EXPECT_EQ(h.log().lines(), (Lines{"changed デカイトリ", "end デカイトリ", "submit デカイトリ"}));

    // Code clears it; the placeholder comes back. Losing the focus after a submit ends nothing more.
    h.log().Clear();
    field->SetText("");
    h.runtime().system<UiSystem>().SetSelected(nullptr);
    EXPECT_EQ(h.log().lines(), (Lines{"changed "}));
    EXPECT_TRUE(h.Find("UI/Prompt/Hint")->activeSelf());
}

TEST_F(FieldFixture, LosingTheFocusWhileEditingEndsTheEditOnce) {
    At("tap UI/Prompt");
    At("text abc");
    // Drops the "changed abc" line, so that what remains comes from the focus loss alone.
    h.log().Clear();
    h.runtime().system<UiSystem>().SetSelected(nullptr);
    h.runtime().system<UiSystem>().SetSelected(nullptr);
    EXPECT_EQ(h.log().lines(), (Lines{"end abc"}));
}

// The editing keys as in any text field, on Japanese text: each step is one input line and the text with
// the caret ("|") the label then shows. Left and Right keep the focus in the field.
TEST_F(FieldFixture, TheEditingKeysMoveTheCaretAndRemoveCharactersAroundIt) {
    struct Step {
        const char* input;
        const char* shown;
    };
    const Step steps[] = {
        {"text たきび", "たきび|"},   {"key Left", "たき|び"},    {"key Left", "た|きび"},
        {"text っ", "たっ|きび"},      {"key Backspace", "た|きび"}, {"key Delete", "た|び"},
        {"key Home", "|たび"},        {"key Backspace", "|たび"},  {"key Left", "|たび"},
        {"key Right", "た|び"},       {"key End", "たび|"},        {"key Delete", "たび|"},
    };
    At("tap UI/Prompt");
    for (const Step& step : steps) {
        At(step.input);
        EXPECT_EQ(h.Get<Text>("UI/Prompt/Label")->text, step.shown) << "after " << step.input;
    }
    h.runtime().input().Text("\b");  // the browser's backspace, at the caret too
    h.Frame();
    EXPECT_EQ(field->text(), "た");
    EXPECT_EQ(field->caretPosition(), 1u);
    EXPECT_EQ(h.runtime().system<UiSystem>().currentSelected(), h.Find("UI/Prompt"));

    // Without the focus the field is shown plainly and the keys leave it alone.
    h.runtime().system<UiSystem>().SetSelected(nullptr);
    EXPECT_EQ(h.Get<Text>("UI/Prompt/Label")->text, "た");
    At("key Backspace");
    EXPECT_EQ(field->text(), "た");
}

TEST_F(FieldFixture, TheLimitCountsUtf16UnitsAndBackspaceRemovesACharacter) {
    field->characterLimit = 3;
    At("tap UI/Prompt");
    At("text a😀bc");  // the emoji is two units
    EXPECT_EQ(field->text(), "a😀");
    // The backspace goes in as text. It takes both units of the emoji, from three units down to
    // one, and never leaves half a pair.
    h.runtime().input().Text("\b");
    h.Frame();
    EXPECT_EQ(field->text(), "a");
    // One unit of three is in use, so the limit would still admit the "z"; it is this flag that
    // keeps it out.
    field->interactable = false;
    At("text z");
    EXPECT_EQ(field->text(), "a");
}

}  // namespace
}  // namespace engine::test
