// The owner of the story level and the item level, and of the unlocks they stand for. Saved state loads
// both levels during creation; at start this component re-applies every unlock up to the saved story
// level (the unlocks themselves, icons, interactable buttons and shown panels, are never saved).
//
// Story levels: 0 a new game, nothing unlocked; -1 the story's start is passed (OPcheck); 1 to 6 the
// unlocks of levels 1 to storyLv applied. Each unlock operation, in this order: sets storyLv to its
// level, changes the icon and the button (where it has any), sets its story boolean to true, shows its
// entities, flushes the settings store.
//
//   OPcheck        -1  "pushStart"  nothing shown
//   FishingKaihou   1  "story1"     fishigMenu's image shows fishSprite, fishigButton on, storyPanel2
//   ItemKaihou      2  "story2"     itemMenu's image shows itemSprite, itemButton on, storyPanel3
//   NabeKaihou      3  "story3"     nabeMenu, storyPanel4
//   BirdKaihou      4  "story4"     storyPanel5
//   FireKaihou      5  "story5"     birdWord, blueNote
//   NoteKaihou      6  "story6"     storyPanel6
//   Item1Kaihou    itemLv 1: shows item1Panel; no story variable, no flush.
//
// Start: storyLv -1 runs OPcheck; 1 to 6 run OPcheck and the unlocks up to that level, which leaves
// storyLv where it was; any other value (0 in particular) runs nothing. Then Item1Kaihou if itemLv is 1.
#pragma once

#include <memory>

#include "engine/render/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Button;
class Flowchart;
class Image;
class TypeRegistry;
}  // namespace engine

namespace game {

class KaihouLevel : public engine::Component {
public:
    engine::Ref<engine::Flowchart> flowchart;
    int storyLv = 0;
    engine::EntityRef storyPanel2;
    engine::EntityRef storyPanel3;
    engine::EntityRef storyPanel4;
    engine::EntityRef storyPanel5;
    engine::EntityRef storyPanel6;
    engine::Ref<engine::Button> fishigButton;
    engine::EntityRef fishigMenu;
    engine::Ref<engine::Image> fishingIco;
    std::shared_ptr<engine::Sprite> fishSprite;
    engine::Ref<engine::Button> itemButton;
    engine::EntityRef itemMenu;
    engine::Ref<engine::Image> itemIco;
    std::shared_ptr<engine::Sprite> itemSprite;
    engine::EntityRef nabeMenu;
    engine::EntityRef birdWord;
    engine::EntityRef blueNote;
    int itemLv = 0;
    engine::EntityRef item1Panel;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;

    void OPcheck();
    void FishingKaihou();
    void ItemKaihou();
    void NabeKaihou();
    void BirdKaihou();
    void FireKaihou();
    void NoteKaihou();
    void Item1Kaihou();

private:
    void RaiseStoryFlag(const char* name);
    void Flush();
};

}  // namespace game
