// A one-line text input. While it holds the focus and is interactable, the text typed in a frame
// (Input::typedText) is appended (a backspace character removes the last character; line breaks are
// dropped; `characterLimit` > 0 caps the length in UTF-16 units). "Submit" ends the edit: onEndEdit,
// then onSubmit, each with the text. Losing the focus while editing also runs onEndEdit. Every change of
// the text, typed or set by code, runs onValueChanged. `textComponent` shows the text and
// `placeholder` is active while the text is empty.
#pragma once

#include <string>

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

    void OnSelect() override;
    void OnDeselect() override;
    void OnSubmit() override;

private:
    void Show();
    std::string Limited(std::string t) const;

    std::string text_;
    bool editing_ = false;
};

}  // namespace engine
