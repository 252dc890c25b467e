// A one-line text input. While it holds the focus and is interactable, the text typed in a frame
// (Input::typedText) goes in at the caret (a backspace character removes the character before it; line
// breaks are dropped; `characterLimit` > 0 caps the length in UTF-16 units, and typing past it adds
// nothing). The editing keys work as in any text field: Backspace and Delete remove the character before
// and after the caret, Left and Right move it by one character (so they do not move the focus away), Home
// and End to either end. "Submit" ends the edit: onEndEdit, then onSubmit, each with the text. Losing the
// focus while editing also runs onEndEdit. Every change of the text, typed or set by code, runs
// onValueChanged; text set by code puts the caret at its end. `textComponent` shows the text, with a thin
// bar at the caret while the field has the focus, and `placeholder` is active while the text is empty.
#pragma once

#include <string>

#include "engine/input/Input.hpp"
#include "engine/scene/Event.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

class InputField : public Selectable {
public:
    Event onValueChanged;  // string
    Event onEndEdit;       // string
    Event onSubmit;        // string
    Ref<Text> textComponent;
    EntityRef placeholder;
    int characterLimit = 0;

    static void Register(TypeRegistry& registry);
    void Awake() override;

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    bool isFocused() const { return IsSelected(); }

    // Text typed this frame while focused.
    void Type(std::string_view typed);
    // An editing key pressed while focused (Backspace, Delete, Left, Right, Home, End); false for others.
    bool Edit(Key key);
    // The caret's place: characters before it.
    std::size_t caretPosition() const;

    bool KeepsMove(MoveDirection direction) const override;

    void OnSelect() override;
    void OnDeselect() override;
    void OnSubmit() override;

private:
    void Show();
    std::string Limited(std::string t) const;
    // Replaces the text (notifying as SetText) and puts the caret at byte `caret`.
    void Change(std::string next, std::size_t caret);

    std::string text_;
    std::size_t caret_ = 0;  // byte offset into text_, always at a character's start
    bool editing_ = false;
    bool caretShown_ = false;  // from the focus event to the blur event
};

}  // namespace engine
