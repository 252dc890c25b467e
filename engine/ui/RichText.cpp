#include "engine/ui/RichText.hpp"

#include "engine/reflect/NumberText.hpp"

namespace engine {
namespace {

enum class TagKind { Bold, Italic, Colour, Size };

struct OpenTag {
    TagKind kind;
    Color color;
    int size = 0;
};

bool HexByte(std::string_view s, float& out) {
    int v = 0;
    for (char ch : s) {
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return false;
        v = v * 16 + d;
    }
    out = static_cast<float>(v) / 255.0f;
    return true;
}

bool ParseHexColor(std::string_view s, Color& out) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    Color c;
    if (!HexByte(s.substr(1, 2), c.r) || !HexByte(s.substr(3, 2), c.g) || !HexByte(s.substr(5, 2), c.b)) return false;
    if (s.size() == 9 && !HexByte(s.substr(7, 2), c.a)) return false;
    out = c;
    return true;
}

// Reads one tag's text (between '<' and '>'); false when it is not markup we know.
bool ReadTag(std::string_view tag, bool& closing, OpenTag& out) {
    closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    if (tag == "b") return out.kind = TagKind::Bold, true;
    if (tag == "i") return out.kind = TagKind::Italic, true;
    if (closing) {
        if (tag == "color") return out.kind = TagKind::Colour, true;
        if (tag == "size") return out.kind = TagKind::Size, true;
        return false;
    }
    if (tag.rfind("color=", 0) == 0) {
        out.kind = TagKind::Colour;
        return ParseHexColor(tag.substr(6), out.color);
    }
    if (tag.rfind("size=", 0) == 0) {
        long long n = 0;
        if (!ParseInt64(tag.substr(5), n) || n <= 0 || n > 10000) return false;
        out.kind = TagKind::Size;
        out.size = static_cast<int>(n);
        return true;
    }
    return false;
}

TextRun StyleOf(const std::vector<OpenTag>& open, Color baseColor, int baseSize) {
    TextRun r;
    r.color = baseColor;
    r.size = baseSize;
    for (const OpenTag& t : open) {
        switch (t.kind) {
            case TagKind::Bold: r.bold = true; break;
            case TagKind::Italic: r.italic = true; break;
            case TagKind::Colour: r.color = t.color; break;
            case TagKind::Size: r.size = t.size; break;
        }
    }
    return r;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    TextRun current = StyleOf(open, baseColor, baseSize);
    auto flush = [&] {
        if (current.text.empty()) return;
        if (!runs.empty()) {
            TextRun& last = runs.back();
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
        if (text[i] == '<') {
            std::size_t end = text.find('>', i + 1);
            bool closing = false;
            OpenTag tag{};
            if (end != std::string_view::npos && ReadTag(text.substr(i + 1, end - i - 1), closing, tag)) {
                bool applied = true;
                if (!closing) {
                    open.push_back(tag);
                } else {
                    applied = false;
                    for (std::size_t k = open.size(); k-- > 0;)
                        if (open[k].kind == tag.kind) {
                            open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                            applied = true;
                            break;
                        }
                }
                if (applied) {
                    flush();
                    std::string pending = std::move(current.text);
                    current = StyleOf(open, baseColor, baseSize);
                    current.text = std::move(pending);
                    i = end + 1;
                    continue;
                }
            }
        }
        current.text += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text, Color::White(), 0)) out += r.text;
    return out;
}

}  // namespace engine
