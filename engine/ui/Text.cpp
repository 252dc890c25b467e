/*
 * Registers the label type and turns its string into styled runs or plain text, with richText
 * choosing between parsing the markup and taking it literally.
 */
#include "engine/ui/Text.hpp"

#include "engine/reflect/TypeRegistry.hpp"

namespace engine {

void Text::Register(TypeRegistry& registry) {
    auto builder = registry.Add<Text>("Text");
    Graphic::RegisterFields(builder);
    builder.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("richText", &Text::richText)
        .Field("alignment", &Text::alignment)
        .Op("SetText", &Text::SetText)
        .Op("SetFontSize", &Text::SetFontSize)
        .Op("SetAlpha", &Text::SetAlpha);
}

std::vector<TextRun> Text::Runs() const {
    if (richText) return ParseRichText(text, color, fontSize);
    // With markup off, the whole string becomes exactly one run, even when it is empty.
    TextRun run;
    run.text = text;
    run.color = color;
    run.size = fontSize;
    return {run};
}

std::string Text::PlainText() const { return richText ? StripRichText(text) : text; }

}  // namespace engine
