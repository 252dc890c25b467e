/*
 * Edits a line of UTF-8 text with a byte caret and mirrors it to a label. Type and Edit work on
 * copies of the text and caret, then hand them to Change, which stores both, refreshes the display
 * and notifies if the text differs. The editing_ flag links typing, focus and submit, so that a
 * finished edit is reported through onEndEdit once.
 */
#include "engine/ui/InputField.hpp"

#include <algorithm>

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
    // The loaded text went straight into the field, so the limit is applied here, without running
    // onValueChanged.
    text_ = Limited(std::move(text_));
    caret_ = text_.size();
    Show();
}

std::string InputField::Limited(std::string t) const {
    if (characterLimit > 0) t = std::string(detail::Utf16Prefix(t, static_cast<std::size_t>(characterLimit)));
    return t;
}

void InputField::SetText(std::string t) {
    t = Limited(std::move(t));
    Change(t, t.size());
}

void InputField::SetTextWithoutNotify(std::string t) {
    text_ = Limited(std::move(t));
    caret_ = text_.size();
    Show();
}

void InputField::Change(std::string next, std::size_t caret) {
    // Compared before the move below; a caret move alone therefore runs no event.
    bool changed = next != text_;
    text_ = std::move(next);
    caret_ = std::min(caret, text_.size());
    Show();
    if (changed) onValueChanged.Invoke(Arg::String(text_));
}

// The whole batch is one change: in an empty field, "ab", a backspace and "c" give "ac" and a
// single onValueChanged.
void InputField::Type(std::string_view typed) {
    if (typed.empty() || !IsInteractable()) return;
    editing_ = true;
    std::string next = text_;
    std::size_t caret = caret_;
    for (std::size_t i = 0; i < typed.size();) {
        char ch = typed[i];
        if (ch == '\b' || ch == '\n' || ch == '\r') {
            if (ch == '\b' && caret > 0) {
                std::size_t start = detail::PreviousCharacterStart(next, caret);
                next.erase(start, caret - start);
                caret = start;
            }
            ++i;
            continue;
        }
        // Capped at the bytes left, so a sequence cut off at the end cannot carry i past the
        // input.
        std::size_t n = std::min(detail::Utf8SequenceLength(static_cast<unsigned char>(ch)), typed.size() - i);
        std::string longer = next;
        longer.insert(caret, typed.substr(i, n));
        i += n;
        // Only this character is dropped and later ones may still fit: with a limit of 3 and "ab"
        // in the field, an emoji of two units would make 4 and is skipped, but a following "c"
        // goes in.
        if (characterLimit > 0 && detail::Utf16Length(longer) > static_cast<std::size_t>(characterLimit)) continue;
        next = std::move(longer);
        caret += n;
    }
    Change(std::move(next), caret);
}

bool InputField::Edit(Key key) {
    if (!IsInteractable()) return false;
    std::string next = text_;
    std::size_t caret = caret_;
    switch (key) {
        case Key::Backspace:
            if (caret > 0) {
                caret = detail::PreviousCharacterStart(next, caret);
                // caret_ still holds the old place, so the difference is the removed character's
                // byte count: 3 - 1 = 2 at the end of "aé".
                next.erase(caret, caret_ - caret);
            }
            break;
        case Key::Delete:
            if (caret < next.size()) next.erase(caret, detail::NextCharacterStart(next, caret) - caret);
            break;
        case Key::Left: caret = caret > 0 ? detail::PreviousCharacterStart(next, caret) : 0; break;
        case Key::Right: caret = caret < next.size() ? detail::NextCharacterStart(next, caret) : caret; break;
        case Key::Home: caret = 0; break;
        case Key::End: caret = next.size(); break;
        default: return false;
    }
    editing_ = true;
    Change(std::move(next), caret);
    return true;
}

std::size_t InputField::caretPosition() const {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < caret_; i = detail::NextCharacterStart(text_, i)) ++characters;
    return characters;
}

bool InputField::KeepsMove(MoveDirection direction) const {
    return direction == MoveDirection::Left || direction == MoveDirection::Right;
}

void InputField::OnSelect() {
    editing_ = true;
    caretShown_ = true;
    Show();
}

void InputField::OnDeselect() {
    caretShown_ = false;
    Show();
    if (!editing_) return;
    editing_ = false;
    onEndEdit.Invoke(Arg::String(text_));
}

void InputField::OnSubmit() {
    if (!IsInteractable()) return;
    // Cleared before the events, so losing the focus afterwards does not report the same edit
    // again unless typing or an editing key has reopened it.
    editing_ = false;
    onEndEdit.Invoke(Arg::String(text_));
    onSubmit.Invoke(Arg::String(text_));
}

void InputField::Show() {
    // The bar exists only in the label: "ab" with the caret at byte 1 shows as "a|b".
    if (Text* t = textComponent.get()) t->SetText(caretShown_ ? text_.substr(0, caret_) + "|" + text_.substr(caret_) : text_);
    if (Entity* p = placeholder.get()) p->SetActive(text_.empty());
}

}  // namespace engine
