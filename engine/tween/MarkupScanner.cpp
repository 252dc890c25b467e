// Tag syntax and the pairing of closing tags with open ones (rules in MarkupScanner.hpp).
#include "engine/tween/MarkupScanner.hpp"

#include "engine/reflect/NumberText.hpp"

namespace engine {
namespace {

// Callers pass two digits: "80" gives 8 * 16 + 0 = 128, so about 0.502.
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
    // Strips one pair of matching quotes; the size test keeps a lone quote from pairing with
    // itself.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    // With six digits the alpha keeps the default of Color.
    Color c;
    if (!HexByte(s.substr(1, 2), c.r) || !HexByte(s.substr(3, 2), c.g) || !HexByte(s.substr(5, 2), c.b)) return false;
    if (s.size() == 9 && !HexByte(s.substr(7, 2), c.a)) return false;
    out = c;
    return true;
}

// Reads one tag's text (between '<' and '>'); false when it is not markup we know.
bool ReadTag(std::string_view tag, MarkupTag& out) {
    out.closing = !tag.empty() && tag[0] == '/';
    if (out.closing) tag.remove_prefix(1);
    // The comma operator sets the kind, then returns true.
    if (tag == "b") return out.kind = MarkupKind::Bold, true;
    if (tag == "i") return out.kind = MarkupKind::Italic, true;
    // A closing tag is a bare name, so "/color=#ff0000" is refused here.
    if (out.closing) {
        if (tag == "color") return out.kind = MarkupKind::Colour, true;
        if (tag == "size") return out.kind = MarkupKind::Size, true;
        return false;
    }
    if (tag.rfind("color=", 0) == 0) {
        out.kind = MarkupKind::Colour;
        return ParseHexColor(tag.substr(6), out.color);
    }
    if (tag.rfind("size=", 0) == 0) {
        long long n = 0;
        if (!ParseInt64(tag.substr(5), n) || n <= 0 || n > 10000) return false;
        out.kind = MarkupKind::Size;
        out.size = static_cast<int>(n);
        return true;
    }
    return false;
}

}  // namespace

// A successful call changes the open tags, so asking twice at the same byte would open or close a
// tag twice.
bool MarkupScanner::TagAt(std::string_view text, std::size_t i, MarkupTag& out) {
    if (i >= text.size() || text[i] != '<') return false;
    std::size_t end = text.find('>', i + 1);
    if (end == std::string_view::npos) return false;
    // ReadTag may fill its result partly before failing; this local copy keeps `out` unchanged
    // unless a tag is applied.
    MarkupTag tag;
    if (!ReadTag(text.substr(i + 1, end - i - 1), tag)) return false;
    tag.length = end - i + 1;
    if (!tag.closing) {
        open_.push_back(tag);
    } else {
        // Searches from the innermost tag outwards. In "<b><i></b>" the bold tag is found beneath
        // the italic one and removed alone, so italic stays open.
        std::size_t k = open_.size();
        while (k > 0 && open_[k - 1].kind != tag.kind) --k;
        if (k == 0) return false;  // nothing of its kind is open: ordinary text
        open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k - 1));
    }
    out = tag;
    return true;
}

}  // namespace engine
