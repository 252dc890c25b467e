// Label runs from the markup scanner's tags; the tag rules live there (engine/tween/MarkupScanner.hpp),
// shared with typed-out text.
#include "engine/ui/RichText.hpp"

#include "engine/tween/MarkupScanner.hpp"

namespace engine {
namespace {

// Rebuilds the style from the base for the whole list of open tags, with later entries overriding
// earlier ones. Closing a tag therefore needs no undo: when an inner colour leaves the list, the
// outer one applies again.
TextRun StyleOf(const std::vector<MarkupTag>& open, Color baseColor, int baseSize) {
    TextRun r;
    r.color = baseColor;
    r.size = baseSize;
    for (const MarkupTag& t : open) {
        switch (t.kind) {
            case MarkupKind::Bold: r.bold = true; break;
            case MarkupKind::Italic: r.italic = true; break;
            case MarkupKind::Colour: r.color = t.color; break;
            case MarkupKind::Size: r.size = t.size; break;
        }
    }
    return r;
}

}  // namespace

// Literal characters gather in the current run until a tag ends it. For example, "a<b>b</b>" gives
// a plain "a" and a bold "b".
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize) {
    std::vector<TextRun> runs;
    MarkupScanner scanner;
    TextRun current = StyleOf(scanner.open(), baseColor, baseSize);
    auto flush = [&] {
        if (current.text.empty()) return;
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // Equal neighbours are joined, so "a<b></b>b" yields one run "ab" rather than two.
            if (last.bold == current.bold && last.italic == current.italic && last.color == current.color &&
                last.size == current.size) {
                last.text += current.text;
                current.text.clear();
                return;
            }
        }
        runs.push_back(current);
        current.text.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        MarkupTag tag;
        if (scanner.TagAt(text, i, tag)) {
            // The gathered text must be stored before the style is replaced, as it belongs to the
            // style in force before the tag.
            flush();
            std::string pending = std::move(current.text);
            current = StyleOf(scanner.open(), baseColor, baseSize);
            current.text = std::move(pending);
            i += tag.length;
            continue;
        }
        current.text += text[i];
        ++i;
    }
    // The last run has no tag after it to end it.
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // Only the text is kept, so the colour and size passed here do not affect the result.
    for (const TextRun& r : ParseRichText(text, Color::White(), 0)) out += r.text;
    return out;
}

}  // namespace engine
