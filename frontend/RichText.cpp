/*
 * Splits text with b, i, color and size tags into runs of one style each. ParseRichText scans for
 * '<', lets ParseTag judge what follows, and keeps the open tags in a list from which the current
 * style is rebuilt after each accepted tag. Whatever is not accepted stays in the output as plain
 * text. StripRichText uses the same parser, so both agree on what counts as a tag.
 */
#include "frontend/RichText.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflect/NumberText.hpp"

namespace frontend {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `color` and `size` carry a value only in an opening tag of the matching kind.
struct Tag {
    enum class Kind { Bold, Italic, Color, Size } kind;
    bool closing = false;
    engine::Color color;
    float size = 0;
};

// Reads a tag body (between '<' and '>'); false when it is not one of ours.
bool ParseTag(std::string_view body, Tag& out) {
    // Names are compared exactly, so capitals or spaces inside the brackets make the body unknown.
    out.closing = !body.empty() && body.front() == '/';
    if (out.closing) body.remove_prefix(1);
    std::string_view name = body, value;
    if (auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        // Strips one pair of matching quotes: "red" and 'red' both become red, while a lone or
        // mismatched quote stays and spoils the value.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (out.closing) return false;
    }
    if (name == "b" || name == "i") {
        // The search for '=' also catches a body such as b= whose value is empty.
        if (!value.empty() || body.find('=') != std::string_view::npos) return false;
        out.kind = name == "b" ? Tag::Kind::Bold : Tag::Kind::Italic;
        return true;
    }
    if (name == "color") {
        out.kind = Tag::Kind::Color;
        return out.closing || ParseTagColor(value, out.color);
    }
    if (name == "size") {
        out.kind = Tag::Kind::Size;
        if (out.closing) return true;
        double d;
        // Infinity and NaN are refused along with zero and negative sizes, so such a tag shows up
        // as text; sizes that are merely too large are capped instead.
        if (!engine::ParseDouble(value, d) || !std::isfinite(d) || d <= 0) return false;
        out.size = static_cast<float>(std::min<double>(d, kMaxTagSize));
        return true;
    }
    return false;
}

}  // namespace

bool ParseTagColor(std::string_view text, engine::Color& out) {
    struct Named {
        const char* name;
        engine::Color color;
    };
    static const Named kNames[] = {
        {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},    {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},
    };
    if (text.empty()) return false;
    if (text.front() != '#') {
        for (const auto& n : kNames)
            if (text == n.name) return out = n.color, true;
        return false;
    }
    text.remove_prefix(1);
    std::size_t n = text.size();
    // The forms are RGB and RGBA, with one or two hex digits per channel.
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int digits[8];
    for (std::size_t k = 0; k < n; ++k)
        if ((digits[k] = HexDigit(text[k])) < 0) return false;
    // Alpha stays 1 when the text gives only three channels.
    float c[4] = {1, 1, 1, 1};
    bool shortForm = n <= 4;
    std::size_t channels = shortForm ? n : n / 2;
    for (std::size_t k = 0; k < channels; ++k) {
        // A single digit is doubled, which is the same as times 17: #f80 gives 255, 136, 0. In the
        // long form, 80 gives 8 * 16 + 0 = 128.
        int v = shortForm ? digits[k] * 17 : digits[2 * k] * 16 + digits[2 * k + 1];
        c[k] = v / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

std::vector<StyledRun> ParseRichText(std::string_view text, const RunStyle& base, bool richText) {
    std::vector<StyledRun> runs;
    auto append = [&](std::string_view piece, const RunStyle& style) {
        if (piece.empty()) return;
        // Joins neighbouring pieces of equal style, so a stray '<' or a tag that changes nothing
        // does not split a run.
        if (!runs.empty() && runs.back().style == style) runs.back().text.append(piece);
        else runs.push_back({std::string(piece), style});
    };
    if (!richText) {
        append(text, base);
        return runs;
    }
    // One stack of open tags; the style is recomputed from it, so closing a tag restores exactly what the
    // outer ones said.
    std::vector<Tag> open;
    auto current = [&] {
        RunStyle s = base;
        // Goes from the outermost tag to the innermost, so the inner colour or size wins.
        for (const Tag& t : open) {
            if (t.kind == Tag::Kind::Bold) s.bold = true;
            else if (t.kind == Tag::Kind::Italic) s.italic = true;
            else if (t.kind == Tag::Kind::Color) s.color = t.color;
            else s.size = t.size;
        }
        return s;
    };
    RunStyle style = base;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            append(text.substr(i), style);
            break;
        }
        append(text.substr(i, lt - i), style);
        std::size_t gt = text.find('>', lt + 1);
        std::size_t nextLt = text.find('<', lt + 1);
        Tag tag;
        // The '>' has to come before the next '<'. In "1<2<b>x</b>" the first '<' is therefore
        // text, giving a run "1<2" and a bold run "x".
        bool isTag = gt != std::string_view::npos && (nextLt == std::string_view::npos || nextLt > gt) &&
                     ParseTag(text.substr(lt + 1, gt - lt - 1), tag);
        if (isTag && tag.closing) {
            // Closes the innermost open tag of that kind even when others were opened after it: in
            // "<b><i>x</b>y</i>" the y is italic only. With none open, the closing tag is shown as
            // text.
            auto it = std::find_if(open.rbegin(), open.rend(), [&](const Tag& t) { return t.kind == tag.kind; });
            if (it == open.rend()) isTag = false;
            else open.erase(std::next(it).base());
        } else if (isTag) {
            open.push_back(tag);
        }
        if (!isTag) {
            // Only the '<' itself is taken as text; scanning resumes right after it, so a real tag
            // further on is still found.
            append("<", style);
            i = lt + 1;
            continue;
        }
        style = current();
        i = gt + 1;
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& run : ParseRichText(text, RunStyle{})) out += run.text;
    return out;
}

}  // namespace frontend
