// Scenes for the progression tests: the unlock targets around a KaihouLevel, the price buttons on a
// counter, and the thinking prompt with its menu bar, touch blocker and the big bird.
#pragma once

#include <string>

#include "engine/reflect/TypeRegistry.hpp"
#include "game/GameTypes.hpp"
#include "tests/support/Harness.hpp"

namespace progressiontest {

// Builds whole scenes as JSON text for Harness::LoadText, by joining raw string pieces with names,
// levels and label texts. Nothing is escaped on the way, so an argument must already be valid
// inside a JSON string. Entities find each other through "@" paths, and the tests look them up by
// the same names, so a renamed entity has to be changed in the fields, the tests and the scene
// together. This config points the runtime at the content directory; the unlock tests use it,
// while the price and thinking scenes are loaded without it.
inline engine::RuntimeConfig WithContent() {
    engine::RuntimeConfig config;
    config.contentDir = EMBERISLE_CONTENT_DIR;
    return config;
}

// Makes one child entity with a RectTransform. The text in more is pasted right after that
// component, inside the array, so it must be empty or begin with a comma, as locked and off do
// below.
inline std::string Ui(const std::string& name, const std::string& more = "", bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform"})" + more + "]}";
}

// The unlock targets, all locked as a new game has them, and a KaihouLevel holding the saved levels.
inline std::string UnlockScene(int storyLv, int itemLv) {
    // Declares the seven story variables as bools without a value. The comma goes before each
    // entry but the first, because JSON allows none at the end.
    std::string flags;
    for (const char* name : {"pushStart", "story1", "story2", "story3", "story4", "story5", "story6"})
        flags += std::string(flags.empty() ? "" : ", ") + "\"" + name + "\": {\"type\": \"bool\"}";
    const std::string locked = R"(, {"type": "Image", "fields": {"sprite": "sprite:icon_lock"}})";
    // Used for the fishing and item buttons, which start switched off but visible; the panels and
    // notes further down start inactive instead.
    const std::string off = R"(, {"type": "Image"}, {"type": "Button", "fields": {"interactable": false}})";
    // The story has a single block, started by the message "chapter1 paid", which calls
    // FishingKaihou. With it a test can unlock the first chapter through the story, and call the
    // other operations directly.
    return R"({"assets": {"story:s": {"variables": {)" + flags + R"(}, "blocks": [
        {"name": "Chapter1", "event": "message", "message": "chapter1 paid", "commands": [
          {"command": "Invoke", "target": "@Game/Kaihou", "call": "KaihouLevel.FishingKaihou"}]}]}},
      "entities": [
        {"name": "Story", "components": [{"type": "Flowchart", "fields": {"story": "story:s"}}]},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [)" +
           Ui("FishingButton", off) + "," + Ui("FishingMenu", locked) + "," + Ui("ItemButton", off) + "," +
           Ui("ItemMenu", locked) + "," + Ui("NabeMenu", "", false) + "," + Ui("StoryPanel2", "", false) + "," +
           Ui("StoryPanel3", "", false) + "," + Ui("StoryPanel4", "", false) + "," + Ui("StoryPanel5", "", false) + "," +
           Ui("StoryPanel6", "", false) + "," + Ui("BirdWord", "", false) + "," + Ui("BlueNote", "", false) + "," +
           Ui("Item1Panel", "", false) + R"(]},
        {"name": "Game", "children": [{"name": "Kaihou", "components": [{"type": "KaihouLevel", "fields": {
          "flowchart": "@Story", "storyLv": )" + std::to_string(storyLv) + R"(, "itemLv": )" + std::to_string(itemLv) + R"(,
          "storyPanel2": "@UI/StoryPanel2", "storyPanel3": "@UI/StoryPanel3", "storyPanel4": "@UI/StoryPanel4",
          "storyPanel5": "@UI/StoryPanel5", "storyPanel6": "@UI/StoryPanel6",
          "fishigButton": "@UI/FishingButton", "fishigMenu": "@UI/FishingMenu", "fishSprite": "sprite:icon_fishing",
          "itemButton": "@UI/ItemButton", "itemMenu": "@UI/ItemMenu", "itemSprite": "sprite:icon_items",
          "nabeMenu": "@UI/NabeMenu", "birdWord": "@UI/BirdWord", "blueNote": "@UI/BlueNote",
          "item1Panel": "@UI/Item1Panel"}}]}]}
      ]})";
}

// A story price button (nuts) and a shop price button (fish) over one counter; `storyPrice` and
// `shopPrice` are the label texts as the scene's author typed them.
inline std::string PriceScene(const std::string& storyPrice, const std::string& shopPrice) {
    // Writes one label as typed, with its spaces and odd characters kept, so that the tests can
    // feed the price parser texts that are not numbers.
    auto label = [](const std::string& name, const std::string& text) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": ")" +
               text + R"("}}]})";
    };
    // One name gives all the paths: "Story" becomes the button UI/Story with children Price and
    // About, and its fields point to UI/StoryPanel and UI/StoryHolder. The caller has to add those
    // two entities as siblings. The y value arrives as text because it is pasted straight into the
    // JSON.
    auto button = [&](const std::string& name, const std::string& type, const std::string& panelField,
                      const std::string& op, const std::string& price, const std::string& y) {
        // The component named by type sits on the same entity as the Button, so onClick can target
        // "@." and a tap runs the operation that tests also call by name.
        return R"({"name": ")" + name + R"(", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [400, 200], "anchoredPosition": [0, )" + y + R"(]}},
            {"type": "Image"},
            {"type": "Button", "fields": {"onClick": [{"target": "@.", "call": ")" + type + "." + op + R"("}]}},
            {"type": ")" + type + R"(", "fields": {")" + panelField + R"(": "@UI/)" + name + R"(Panel", "buttonPanel": "@UI/)" +
               name + R"(Holder", "counter": "@Game/Counter", "numTxt": "@UI/)" + name + R"(/Price", "setumeiTxt": "@UI/)" + name +
               R"(/About"}}],
            "children": [)" + label("Price", price) + "," + label("About", "つづき") + "]}";
    };
    // The EventSystem is there for taps. The buttons are 200 high and their positions 600 apart,
    // so they cannot overlap and a tap on one cannot land on the other. Panels start hidden and
    // holders shown, the state that opening a panel reverses. Both buttons read the same Counter,
    // each using its own kind of count.
    return R"({"entities": [
        {"name": "Events", "components": [{"type": "EventSystem"}]},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [)" +
           button("Story", "UIstoryButton", "storyPanel", "StoryKaihou", storyPrice, "300") + "," +
           button("Shop", "UIshopButton", "shopPanel", "ItemKaihou", shopPrice, "-300") + "," +
           Ui("StoryPanel", "", false) + "," + Ui("StoryHolder") + "," + Ui("ShopPanel", "", false) + "," + Ui("ShopHolder") + R"(]},
        {"name": "Game", "children": [{"name": "Counter", "components": [{"type": "Counter", "fields": {"hpTime": 0}}]}]}
      ]})";
}

}  // namespace progressiontest

namespace progressiontest {

// The thinking prompt: the input field has the focus from the start, its submission calls TextAppare;
// the thought's label sits in the move panel at rest; the menu bar is shown (at y 140, hidden at -100);
// the touch blocker and the big bird are hidden.
inline std::string ThinkScene() {
    // The values are starting points that the tests compare with later. The avatar is already
    // thinking, so the end of the pose can be seen. The label begins fully transparent, the panel
    // rests at y -450, and the bird is hidden at scale 0.01. A wordSpeed of 0.1 makes ten
    // characters take one second. The message in ThinkSettings matches that of the Credits block,
    // whose log line tells a test that the credits were reached. MenuBar carries the UIMove that
    // moves it, and ThinkSettings refers to it through uiMove.
    return R"({"assets": {
        "controller:avatar": {"parameters": {"isThinking": {"type": "bool", "value": true}}, "states": {"sit": {}}},
        "story:s": {"blocks": [{"name": "Credits", "event": "message", "message": "エンドロール", "commands": [
          {"command": "Log", "text": "credits rolled"}]}]}},
      "entities": [
        {"name": "Events", "components": [{"type": "EventSystem", "fields": {"firstSelected": "@UI/Field"}}]},
        {"name": "Story", "components": [{"type": "Flowchart", "fields": {"story": "story:s"}}]},
        {"name": "Avatar", "components": [{"type": "Animator", "fields": {"controller": "controller:avatar"}}]},
        {"name": "BigBird", "active": false, "transform": {"scale": [0.01, 0.01, 0.01]}},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "MenuBar", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 140]}},
                                             {"type": "UIMove", "fields": {"panel": "@UI/MenuBar"}}]},
          {"name": "Blocker", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Field", "components": [{"type": "RectTransform"}, {"type": "InputField", "fields": {
            "onSubmit": [{"target": "@UI/Thinker", "call": "ThinkSettings.TextAppare"}]}}]},
          {"name": "MovePanel", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, -450]}}],
           "children": [{"name": "Thought", "components": [{"type": "RectTransform"},
                                                          {"type": "Text", "fields": {"color": [1, 1, 1, 0]}}]}]},
          {"name": "Thinker", "components": [{"type": "ThinkSettings", "fields": {
            "text": "@UI/MovePanel/Thought", "inputField": "@UI/Field", "wordSpeed": 0.1, "fadePanel": "@UI/Blocker",
            "movePanel": "@UI/MovePanel", "uiMove": "@UI/MenuBar", "visual": "@Avatar", "bigBirdObj": "@BigBird",
            "flowchart": "@Story", "message": "エンドロール"}}]}]}
      ]})";
}

}  // namespace progressiontest
