// The UI focus: the order of deselect and select events, "Submit" pressing the focused button, arrow-key
// moves, pointer presses taking the focus, and focus changes asked for inside focus callbacks.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/engine/ui/UiProbe.hpp"

namespace engine::test {
namespace {

// Doubled braces are how fmt writes a literal one; single ones are the arguments. The text in
// extra lands right behind the first onSelect entry inside its array, so it has to begin with a
// comma. Each button reports its clicks and focus events to the probe, whose log the tests
// compare.
std::string ButtonJson(const std::string& name, float x, float y, const std::string& extra = "") {
    return fmt::format(R"({{"name": "{0}", "components": [
        {{"type": "RectTransform", "fields": {{"anchoredPosition": [{1}, {2}], "sizeDelta": [300, 120]}}}},
        {{"type": "Image"}},
        {{"type": "Button", "fields": {{"onClick": [{{"target": "@Probe", "call": "UiProbe.Say", "arg": "click {0}"}}]}}}},
        {{"type": "FocusEvents", "fields": {{
            "onSelect": [{{"target": "@Probe", "call": "UiProbe.Say", "arg": "select {0}"}}{3}],
            "onDeselect": [{{"target": "@Probe", "call": "UiProbe.Say", "arg": "deselect {0}"}}]}}}}]}})",
                       name, x, y, extra);
}

// A column A, B, C (top to bottom) and D to the right of B, in one group.
std::string MenuScene(const std::string& extraOnSelectOfB = "", const std::string& firstSelected = "") {
    // The scene is glued together from raw strings. An empty firstSelected has to become a bare
    // null, while a path needs quotes around it.
    return R"({"entities": [
      {"name": "EventSystem", "components": [{"type": "EventSystem", "fields": {"firstSelected": )" +
           (firstSelected.empty() ? std::string("null") : "\"" + firstSelected + "\"") + R"(}}]},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Page", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [1080, 1920]}}, {"type": "CanvasGroup"}],
         "children": [)" +
           ButtonJson("A", 0, 300) + "," + ButtonJson("B", 0, 0, extraOnSelectOfB) + "," + ButtonJson("C", 0, -300) + "," +
           ButtonJson("D", 400, 0) + R"(]}]},
      {"name": "Probe", "components": [{"type": "UiProbe"}]}
    ]})";
}

struct FocusFixture : ::testing::Test {
    // The probe component is registered when the harness is built, before a scene that names it
    // can be loaded.
    Harness h{UiProbe::Register};
    UiSystem* ui = nullptr;
    // The UI system pointer is set here, so Select and Selected may be used only after Load. The
    // frame that follows lets the scene start, which also gives firstSelected its focus.
    void Load(const std::string& scene) {
        ASSERT_TRUE(h.LoadText(scene));
        ui = &h.runtime().system<UiSystem>();
        h.Frame();
    }
    void Select(const char* path) { ui->SetSelected(h.Find(path)); }
    std::string Selected() { return ui->currentSelected() ? ui->currentSelected()->name() : "(none)"; }
};

TEST_F(FocusFixture, MovingTheFocusDeselectsTheOldBeforeSelectingTheNew) {
    Load(MenuScene());
    // No frames are run between these calls and the check: the events fire inside SetSelected
    // itself.
    Select("UI/Page/A");
    Select("UI/Page/B");
    Select("UI/Page/B");  // already focused: nothing
    // Clearing the focus sends the deselect event too, with no select to follow.
    ui->SetSelected(nullptr);
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"select A", "deselect A", "select B", "deselect B"}));
    EXPECT_EQ(Selected(), "(none)");
}

TEST_F(FocusFixture, SubmitPressesTheFocusedButtonOnlyWhenItIsInteractable) {
    Load(MenuScene());
    Select("UI/Page/B");
    // Drops the "select B" line so that the log holds only what the key press causes.
    h.log().Clear();
    // Scripted input carries the time at which it takes effect, so frames have to run past 0.2
    // before the click can appear.
    h.Input("0.2 press Submit");
    h.Seconds(0.3);
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"click B"}));

    h.log().Clear();
    h.Get<Button>("UI/Page/B")->interactable = false;
    h.Input("0.4 press Submit");
    h.Get<Button>("UI/Page/B")->interactable = true;
    // The group sits on the parent of the buttons, so this gates B without touching its own flag.
    h.Get<CanvasGroup>("UI/Page")->interactable = false;  // a group above gates it too
    h.Input("0.6 press Submit");
    h.Seconds(0.5);
    EXPECT_TRUE(h.log().lines().empty());
}

TEST_F(FocusFixture, ArrowKeysMoveToTheNearestInteractableElementInTheirDirection) {
    Load(MenuScene());
    Select("UI/Page/A");
    struct Step {
        const char* key;
        const char* expected;
    };
    // A, B and C stand 300 apart in a column and D is 400 to the right of B. Right from D and Down
    // from C have nothing to go to, so the focus stays where it is.
    const Step steps[] = {{"Down", "B"}, {"Right", "D"}, {"Right", "D"}, {"Left", "B"}, {"Down", "C"}, {"Down", "C"}, {"Up", "B"}};
    for (const Step& s : steps) {
        // The key is set 0.05 s ahead of the current time, which the three frames after it, 0.1 s
        // in all, are sure to cover.
        h.Input(fmt::format("{} key {}", h.now() + 0.05, s.key));
        h.Frame(3);
        EXPECT_EQ(Selected(), s.expected) << "after " << s.key;
    }
    // A non-interactable element is passed over.
    h.Get<Button>("UI/Page/C")->interactable = false;
    // With C switched off, the first Down goes from A to B and the second finds nothing below. D
    // is level with B and doesn't count as lying downwards.
    Select("UI/Page/A");
    h.Input(fmt::format("{} key Down", h.now() + 0.05));
    h.Frame(3);
    h.Input(fmt::format("{} key Down", h.now() + 0.05));
    h.Frame(3);
    EXPECT_EQ(Selected(), "B");
}

TEST_F(FocusFixture, FirstSelectedTakesTheFocusAtStartAndOnAnArrowWithNoFocus) {
    Load(MenuScene("", "@UI/Page/C"));
    EXPECT_EQ(Selected(), "C");
    // With nothing focused, the arrow only brings back the first selected element. A real move up
    // from C would have ended on B.
    ui->SetSelected(nullptr);
    h.Input(fmt::format("{} key Up", h.now() + 0.05));
    h.Frame(3);
    EXPECT_EQ(Selected(), "C");
}

TEST_F(FocusFixture, APointerPressFocusesThenPressesTheButton) {
    Load(MenuScene());
    Select("UI/Page/A");
    h.log().Clear();
    h.Input(fmt::format("{} tap UI/Page/C", h.now() + 0.05));
    h.Frame(3);
    // The focus has changed hands completely before the click is reported, so a click handler
    // already sees C as focused.
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"deselect A", "select C", "click C"}));
    // A press on no UI at all leaves the focus where it is.
    h.Input(fmt::format("{} tap-screen 1000 1900", h.now() + 0.05));
    h.Frame(3);
    EXPECT_EQ(Selected(), "C");
}

TEST_F(FocusFixture, AFocusChangeAskedInsideASelectCallbackRunsAfterIt) {
    // Adds a second onSelect entry to B that asks for the focus to go to C while B is still being
    // selected.
    Load(MenuScene(R"(, {"target": "@Probe", "call": "UiProbe.Focus", "arg": "@UI/Page/C"})"));
    Select("UI/Page/B");
    // The inner request waits until the select events of B are done, and then runs as an ordinary
    // change with its own deselect and select. All of it happens within the one Select call.
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"select B", "deselect B", "select C"}));
    EXPECT_EQ(Selected(), "C");
}

TEST_F(FocusFixture, HiddenElementsHearNoFocusEventsAndDestroyedOnesLoseTheFocus) {
    Load(MenuScene());
    Select("UI/Page/A");
    h.Find("UI/Page/A")->SetActive(false);
    Select("UI/Page/B");
    // A was inactive when the focus left it, so there is no "deselect A" between the two lines.
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"select A", "select B"}));
    h.scene().Destroy(*h.Find("UI/Page/B"));
    // The frame gives the destruction time to take effect before the focus is read.
    h.Frame();
    EXPECT_EQ(Selected(), "(none)");
}

}  // namespace
}  // namespace engine::test
