// Rich-text markup of labels and of typed-out lines: any text, however broken its tags, splits into
// styled runs without reading past its end, typing hides exactly the markup a label applies, and typing
// keeps its promises (typed out from nothing, the whole visible length shows the end text exactly;
// typing a text over itself shows no change).
#include <string>

#include "engine/store/SettingsFormat.hpp"
#include "engine/tween/TextTween.hpp"
#include "engine/ui/RichText.hpp"
#include "fuzz/FuzzTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::AsText(data, size);
    std::vector<engine::TextRun> runs = engine::ParseRichText(text, engine::Color::White(), 48);
    std::size_t shown = 0;
    for (const auto& run : runs) {
        FUZZ_CHECK(!run.text.empty());
        shown += run.text.size();
    }
    FUZZ_CHECK(shown <= text.size());
    FUZZ_CHECK(engine::StripRichText(text).size() == shown);
    if (text.find('<') == std::string_view::npos) FUZZ_CHECK(engine::StripRichText(text) == text);
    // Typing hides exactly the markup the label applies: its visible length is the label's text's length
    // (for UTF-8 text: taking a tag out from between stray bytes can join them into one character).
    if (engine::IsValidUtf8(text))
        FUZZ_CHECK(engine::detail::VisibleUtf16Length(text, true) == engine::Utf16Length(engine::StripRichText(text)));

    // The input split at its first '|' gives a start text and an end text, as a line replaces another.
    std::size_t bar = text.find('|');
    std::string_view from = bar == std::string_view::npos ? std::string_view() : text.substr(0, bar);
    std::string_view to = bar == std::string_view::npos ? text : text.substr(bar + 1);
    for (bool rich : {true, false}) {
        std::size_t length = engine::detail::VisibleUtf16Length(to, rich);
        FUZZ_CHECK(length <= engine::Utf16Length(to));
        FUZZ_CHECK(engine::detail::TypedText("", to, length, rich) == to);
        FUZZ_CHECK(engine::detail::TypedText(to, to, length / 2, rich) == to);
        (void)engine::detail::TypedText(from, to, length / 3, rich);
        (void)engine::detail::TypedText(from, to, length + 5, rich);
    }
    return 0;
}
