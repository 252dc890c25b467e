/*
 * Keeps the stored text, its display and its events in step. New text passes through Limited and
 * then Show; Type builds on SetText, which alone runs onValueChanged. The editing_ flag pairs each
 * edit with one onEndEdit when the focus is lost.
 */
#include "engine/ui/InputField.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/ui/detail/Utf8.hpp"

namespace engine {

void InputField::Register(TypeRegistry& registry) {
    registry.Add<InputField>("InputField")
        .Base("Selectable")
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("onSubmit", &InputField::onSubmit)
        .Op("SetText", &InputField::SetText);
}

void InputField::Awake() {
    // Scene data fills text_ directly, so the limit is applied here, without an event.
    text_ = Limited(std::move(text_));
    Show();
}

std::string InputField::Limited(std::string t) const {
    if (characterLimit > 0) t = std::string(detail::Utf16Prefix(t, static_cast<std::size_t>(characterLimit)));
    return t;
}

void InputField::SetText(std::string t) {
    t = Limited(std::move(t));
    // Comparing after the cut means that typing into a full field causes no event.
    if (t == text_) return;
    text_ = std::move(t);
    Show();
    onValueChanged.Invoke(Arg::String(text_));
}

void InputField::SetTextWithoutNotify(std::string t) {
    text_ = Limited(std::move(t));
    Show();
}

void InputField::Type(std::string_view typed) {
    if (typed.empty() || !IsInteractable()) return;
    // Submit clears the flag while the focus may stay, so further typing has to start a new edit.
    editing_ = true;
    // A frame's characters are gathered in a copy, giving at most one event. The limit applies
    // only at the end: with limit 3 and "abc", typing "d" then backspace leaves "abc".
    std::string next = text_;
    for (char ch : typed) {
        if (ch == '\b') detail::DropLastCharacter(next);
        else if (ch != '\n' && ch != '\r') next += ch;
    }
    SetText(std::move(next));
}

void InputField::OnSelect() { editing_ = true; }

void InputField::OnDeselect() {
    if (!editing_) return;
    editing_ = false;
    onEndEdit.Invoke(Arg::String(text_));
}

void InputField::OnSubmit() {
    if (!IsInteractable()) return;
    // Cleared before the events run, so a handler that moves the focus away does not trigger
    // onEndEdit again through OnDeselect.
    editing_ = false;
    onEndEdit.Invoke(Arg::String(text_));
    onSubmit.Invoke(Arg::String(text_));
}

void InputField::Show() {
    if (Text* t = textComponent.get()) t->SetText(text_);
    if (Entity* p = placeholder.get()) p->SetActive(text_.empty());
}

}  // namespace engine
