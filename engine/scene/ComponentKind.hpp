// Component look-up by C++ type without a dynamic_cast per component asked: whether a component is a T
// depends on its concrete class alone, so each concrete class (its kind) remembers the answer for every
// type it has been asked about, and later look-ups read one byte. The first question of each pair
// (concrete class, asked type) is answered by dynamic_cast, so base classes and interfaces that do not
// derive from Component (a tappable thing, a movable thing) are found exactly as before. A successful
// look-up of such an interface still casts across; they are asked once a tap, not once a frame.
//
// Safe to use from several threads: the answers are plain bytes written the same by whoever asks first.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/scene/Component.hpp"

namespace engine {

class ComponentKind {
public:
    // Types asked about beyond this many are answered by dynamic_cast each time (still correct).
    static constexpr std::size_t kRememberedTypes = 512;
    enum class Answer : std::uint8_t { Unknown, No, Yes };

    // The kind of the component's concrete class (found once per class, kept by the component).
    static const ComponentKind& Of(const Component& component);

    Answer Known(std::size_t typeTag) const {
        return typeTag < kRememberedTypes ? answers_[typeTag].load(std::memory_order_relaxed) : Answer::Unknown;
    }
    void Remember(std::size_t typeTag, Answer answer) const {
        if (typeTag < kRememberedTypes) answers_[typeTag].store(answer, std::memory_order_relaxed);
    }

private:
    mutable std::array<std::atomic<Answer>, kRememberedTypes> answers_{};
};

inline const ComponentKind& Component::kind() const {
    if (kind_ == nullptr) kind_ = &ComponentKind::Of(*this);
    return *kind_;
}

namespace detail {
std::size_t NextTypeTag();

// The first question of a pair, kept out of line so that the remembered answer, asked all over every
// frame, is read where it is asked.
template <class Asked>
[[gnu::noinline]] ComponentKind::Answer LearnAnswer(Component* c, const ComponentKind& kind, std::size_t tag) {
    ComponentKind::Answer answer = dynamic_cast<Asked*>(c) ? ComponentKind::Answer::Yes : ComponentKind::Answer::No;
    kind.Remember(tag, answer);
    return answer;
}
}  // namespace detail

// A small number for each type asked about, given at its first look-up.
template <class T>
std::size_t TypeTag() {
    static const std::size_t tag = detail::NextTypeTag();
    return tag;
}

// The component as a T, or null: what dynamic_cast<T*> gives, remembered per concrete class.
template <class T>
inline T* ComponentAs(const Component& component) {
    using Asked = std::remove_cv_t<T>;
    auto* c = const_cast<Component*>(&component);
    if constexpr (std::is_same_v<Asked, Component>) {
        return c;
    } else {
        const std::size_t tag = TypeTag<Asked>();
        const ComponentKind& kind = component.kind();
        ComponentKind::Answer answer = kind.Known(tag);
        if (answer == ComponentKind::Answer::Unknown) answer = detail::LearnAnswer<Asked>(c, kind, tag);
        if (answer == ComponentKind::Answer::No) return nullptr;
        if constexpr (std::is_base_of_v<Component, Asked>) return static_cast<Asked*>(c);
        else return dynamic_cast<Asked*>(c);
    }
}

}  // namespace engine
