// Typed-out text tweens (rules in TextTween.hpp).
#include "engine/tween/TextTween.hpp"

#include <cmath>

#include "engine/scene/Entity.hpp"
#include "engine/tween/MarkupScanner.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace engine {

namespace {

// Bytes of the UTF-8 sequence at `i` and its UTF-16 units; broken bytes count as one unit each.
void NextChar(std::string_view s, std::size_t i, std::size_t& bytes, std::size_t& units) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t need = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bytes = 1;
    units = 1;
    if (need <= 1 || i + need > s.size()) return;
    for (std::size_t k = 1; k < need; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return;
    bytes = need;
    units = need == 4 ? 2 : 1;
}

// Walks the visible characters of `s`, skipping markup; `visit(offset, units)` returns false to stop.
// Returns the offset at which the walk stopped (the end when it ran through).
template <class Visit>
std::size_t WalkVisible(std::string_view s, bool richText, Visit visit) {
    MarkupScanner markup;
    MarkupTag tag;
    std::size_t i = 0;
    while (i < s.size()) {
        if (richText && markup.TagAt(s, i, tag)) {
            i += tag.length;
            continue;
        }
        std::size_t bytes, units;
        NextChar(s, i, bytes, units);
        if (!visit(units)) return i;
        i += bytes;
    }
    return s.size();
}

// The byte offset just before the first visible character that does not fit in `units`.
std::size_t Cut(std::string_view s, std::size_t units, bool richText) {
    std::size_t used = 0;
    return WalkVisible(s, richText, [&](std::size_t w) {
        if (used + w > units) return false;
        used += w;
        return true;
    });
}

class TextNode final : public detail::TweenNode {
public:
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
    std::string from, to, shown;
    bool richText = true;
    std::size_t length = 0;
    std::size_t lastUnits = static_cast<std::size_t>(-1);

    void Begin() override {
        from = get();
        length = detail::VisibleUtf16Length(to, richText);
    }
    void Apply(float e) override {
        if (e >= 1.0f) {
            set(to);
            return;
        }
        // The slack keeps a unit that falls due exactly on a frame from slipping to the next by rounding.
        auto units = static_cast<std::size_t>(std::floor(e * static_cast<float>(length) + 1e-4f));
        if (units == lastUnits) return;  // unchanged: spare the label a rewrite every frame
        lastUnits = units;
        shown = detail::TypedText(from, to, units, richText);
        set(shown);
    }
};

}  // namespace

namespace detail {

std::size_t VisibleUtf16Length(std::string_view text, bool richText) {
    std::size_t units = 0;
    WalkVisible(text, richText, [&](std::size_t w) {
        units += w;
        return true;
    });
    return units;
}

std::string TypedText(std::string_view from, std::string_view to, std::size_t units, bool richText) {
    std::string out(to.substr(0, Cut(to, units, richText)));
    out.append(from.substr(Cut(from, units, richText)));
    return out;
}

}  // namespace detail

std::size_t Utf16Length(std::string_view text) { return detail::VisibleUtf16Length(text, false); }

Tween TweenText(Entity& owner, const void* target, std::function<std::string()> get,
                std::function<void(const std::string&)> set, std::string end, float duration,
                TextTweenSettings settings) {
    TweenSystem& system = Tweens(owner.runtime());
    auto& node = system.Make<TextNode>();
    node.get = std::move(get);
    node.set = std::move(set);
    node.to = std::move(end);
    node.richText = settings.richText;
    node.duration = duration;
    node.owner = EntityRef(&owner);
    node.target_ = target;
    return system.Start(node);
}

}  // namespace engine
