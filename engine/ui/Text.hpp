// A text label: a string (with rich-text markup when `richText` is on), font size, colour and alignment
// in its rectangle. How many characters are visible while a line types out is the front end's business.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/RichText.hpp"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::pair<TextAnchor, const char*>, 9> kNames{{
        {TextAnchor::UpperLeft, "UpperLeft"},     {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},   {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},     {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"},
    }};
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;

    static void Register(TypeRegistry& registry);

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
    void SetFontSize(int size) { fontSize = size; }

    // What the label shows: the markup applied when rich text is on, else the text as it stands.
    std::vector<TextRun> Runs() const;
    std::string PlainText() const;
};

}  // namespace engine
