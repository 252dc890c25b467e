// The thinking prompt: the player types a thought, which is typed out above the avatar, lingers,
// trembles, then grows, rises and fades away. A thought containing "デカイトリ" summons the big bird; a
// thought that is exactly "クレジット" sends the story the credits message once it has floated away.
//
// TextAppare (bound to the input field's submission), with a thought that is not empty or white space:
//   menu bar down; the thought to the log; touch blocker up; text fades in over 2 s while the thought
//   types out over wordSpeed x its UTF-16 length (linear); then TextMove. The input field is cleared,
//   except when a summons is already pending or the bird is already there, where the text stays.
//   Empty or white space only: the thinking pose ends, the touch blocker comes down, "入力無し".
// TextMove: wait 2 s; tremble 1 s; then, together over 6 s, fade out, shake with fade-out (3 s), grow
//   movePanel to 6 and raise it to (0, 1800) (in-quad); then FinishMoveClose, 9 s after the typing ended.
// FinishMoveClose: text emptied and its scale reset, movePanel back at (0, -450) and scale 1, thinking
//   pose off; then CallBigbird if a summons is pending, else touch blocker down and either the credits
//   message (the menu bar stays hidden; the credits bring it back) or the menu bar up.
// CallBigbird: the bird's entity shows and grows to 0.1 over 1 s; at the start of that growth the touch
//   blocker comes down and the menu bar goes up.
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Animator;
class Flowchart;
class InputField;
class RectTransform;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class UIMove;

class ThinkSettings : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::InputField> inputField;
    float wordSpeed = 0.1f;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::EntityRef fadePanel;
    engine::EntityRef movePanel;
    engine::Ref<UIMove> uiMove;
    engine::EntityRef visual;
    engine::Ref<engine::Animator> animator;
    bool isCallingBigbird = false;
    engine::EntityRef bigBirdObj;
    bool isCallingCredit = false;
    engine::Ref<engine::Flowchart> flowchart;
    std::string message;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;

    void TextAppare();
    void TextMove();
    void FinishMoveClose();
    void CallBigbird();
    void FinishCallBigbird();

private:
    void SetThinking(bool on);
    void SetBlocker(bool up);
};

// True when the text holds nothing but white space (ideographic spaces included), or nothing at all.
bool IsBlankText(const std::string& text);

}  // namespace game
