// A menu button of the status window: its help text while it holds the focus, and the page, close and
// return requests bound to it in the scene. The button's input gate is open when it has no canvas group
// above it or that group is interactable; behind a closed gate the button ignores focus, page and close
// requests (SelectReturnButton is not gated).
//
//   Awake      finds canvasGroup (the nearest on its entity or above) and returnButton (the child "Exit"
//              of its parent). This happens on waking rather than at start, so that the focus given in the
//              very frame the window opens already meets the button's gate.
//   OnEnable   makes the button on its own entity interactable.
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class CanvasGroup;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class ButtonEvent : public engine::Component {
public:
    std::string informationString;
    engine::Ref<engine::Text> informationText;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::EntityRef returnButton;
    engine::EntityRef uiObj;

    static void Register(engine::TypeRegistry& registry);

    void Awake() override;
    void OnEnable() override;

    // Pulls the focus onto this button if it is elsewhere, then shows the help text.
    void OnSelected();
    void OnDeselected();
    // Hides the whole hierarchy the button belongs to (its topmost ancestor).
    void DisableWindow();
    void WindowOnOff(engine::EntityRef window);
    void SelectReturnButton();

private:
    bool GateOpen() const;
};

}  // namespace game
