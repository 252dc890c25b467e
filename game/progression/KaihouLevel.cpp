// The unlocks of the story level and the item level.
#include "game/progression/KaihouLevel.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace game {

namespace {

// An unset reference is skipped, so the other steps of an unlock still run.
void Show(const engine::EntityRef& entity) {
    if (entity) entity->SetActive(true);
}

// The icon parameter refers to the caller's field, so the image found stays in fishingIco or
// itemIco. A menu without an image only skips the sprite; the button is still made interactable.
void Unlock(const engine::EntityRef& menu, engine::Ref<engine::Image>& icon, const std::shared_ptr<engine::Sprite>& sprite,
            const engine::Ref<engine::Button>& button) {
    icon = menu ? menu->GetComponent<engine::Image>() : nullptr;
    if (icon) icon->SetSprite(sprite);
    if (button) button->SetInteractable(true);
}

}  // namespace

void KaihouLevel::Register(engine::TypeRegistry& registry) {
    registry.Add<KaihouLevel>("KaihouLevel")
        .Field("flowchart", &KaihouLevel::flowchart)
        .Field("storyLv", &KaihouLevel::storyLv)
        .Field("storyPanel2", &KaihouLevel::storyPanel2)
        .Field("storyPanel3", &KaihouLevel::storyPanel3)
        .Field("storyPanel4", &KaihouLevel::storyPanel4)
        .Field("storyPanel5", &KaihouLevel::storyPanel5)
        .Field("storyPanel6", &KaihouLevel::storyPanel6)
        .Field("fishigButton", &KaihouLevel::fishigButton)
        .Field("fishigMenu", &KaihouLevel::fishigMenu)
        .Field("fishingIco", &KaihouLevel::fishingIco, {.sceneSettable = false})
        .Field("fishSprite", &KaihouLevel::fishSprite)
        .Field("itemButton", &KaihouLevel::itemButton)
        .Field("itemMenu", &KaihouLevel::itemMenu)
        .Field("itemIco", &KaihouLevel::itemIco, {.sceneSettable = false})
        .Field("itemSprite", &KaihouLevel::itemSprite)
        .Field("nabeMenu", &KaihouLevel::nabeMenu)
        .Field("birdWord", &KaihouLevel::birdWord)
        .Field("blueNote", &KaihouLevel::blueNote)
        .Field("itemLv", &KaihouLevel::itemLv)
        .Field("item1Panel", &KaihouLevel::item1Panel)
        .Op("OPcheck", &KaihouLevel::OPcheck)
        .Op("FishingKaihou", &KaihouLevel::FishingKaihou)
        .Op("ItemKaihou", &KaihouLevel::ItemKaihou)
        .Op("NabeKaihou", &KaihouLevel::NabeKaihou)
        .Op("BirdKaihou", &KaihouLevel::BirdKaihou)
        .Op("FireKaihou", &KaihouLevel::FireKaihou)
        .Op("NoteKaihou", &KaihouLevel::NoteKaihou)
        .Op("Item1Kaihou", &KaihouLevel::Item1Kaihou);
}

void KaihouLevel::Start() {
    // The level is copied first because every call below overwrites storyLv. With 3 saved, storyLv
    // goes to -1, 1, 2 and back to 3, while the comparisons keep using 3.
    const int saved = storyLv;
    if (saved == -1) {
        OPcheck();
    } else if (saved >= 1 && saved <= 6) {
        OPcheck();
        FishingKaihou();
        // The calls must stay in ascending order, since the last one made decides the level that
        // remains.
        if (saved >= 2) ItemKaihou();
        if (saved >= 3) NabeKaihou();
        if (saved >= 4) BirdKaihou();
        if (saved >= 5) FireKaihou();
        if (saved >= 6) NoteKaihou();
    }
    // The item level is independent of the story level, so its panel is shown even when storyLv is
    // 0.
    if (itemLv == 1) Item1Kaihou();
}

void KaihouLevel::OPcheck() {
    storyLv = -1;
    RaiseStoryFlag("pushStart");
    Flush();
}

// No unlock looks at the current level: each assigns its own number, even if that lowers storyLv.
void KaihouLevel::FishingKaihou() {
    storyLv = 1;
    Unlock(fishigMenu, fishingIco, fishSprite, fishigButton);
    RaiseStoryFlag("story1");
    Show(storyPanel2);
    Flush();
}

void KaihouLevel::ItemKaihou() {
    storyLv = 2;
    Unlock(itemMenu, itemIco, itemSprite, itemButton);
    RaiseStoryFlag("story2");
    Show(storyPanel3);
    Flush();
}

// Applies level 3 alone; the unlocks of levels 1 and 2 come from their own calls or from Start.
void KaihouLevel::NabeKaihou() {
    storyLv = 3;
    RaiseStoryFlag("story3");
    Show(nabeMenu);
    Show(storyPanel4);
    Flush();
}

void KaihouLevel::BirdKaihou() {
    storyLv = 4;
    RaiseStoryFlag("story4");
    Show(storyPanel5);
    Flush();
}

// Breaks the panel pattern: levels 1 to 4 each show the panel numbered one higher, this one shows
// none, and storyPanel6 waits for level 6.
void KaihouLevel::FireKaihou() {
    storyLv = 5;
    RaiseStoryFlag("story5");
    Show(birdWord);
    Show(blueNote);
    Flush();
}

void KaihouLevel::NoteKaihou() {
    storyLv = 6;
    RaiseStoryFlag("story6");
    Show(storyPanel6);
    Flush();
}

void KaihouLevel::Item1Kaihou() {
    itemLv = 1;
    Show(item1Panel);
}

// Without a flowchart only the story variable is skipped; the level, the shown entities and the
// flush go ahead.
void KaihouLevel::RaiseStoryFlag(const char* name) {
    if (flowchart) flowchart->SetBooleanVariable(name, true);
}

// Comes last in each story unlock, after the level is set. Start replays the unlocks through the
// same methods, so a saved level 6 flushes seven times.
void KaihouLevel::Flush() { engine::SettingsStore::Of(runtime()).Flush(); }

}  // namespace game
