// The only place that speaks to the JSON library: a SAX handler builds engine::Value directly, so no
// exception is ever thrown for a bad text and the position of the fault is kept.
#include "engine/reflect/Json.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

class Builder final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Builder(Value& root) : root_(root) {}

    bool null() override { return Put(Value()); }
    bool boolean(bool v) override { return Put(Value(v)); }
    bool number_integer(number_integer_t v) override { return Put(Value(static_cast<std::int64_t>(v))); }
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<number_unsigned_t>(INT64_MAX)) return Put(Value(static_cast<double>(v)));
        return Put(Value(static_cast<std::int64_t>(v)));
    }
    bool number_float(number_float_t v, const string_t&) override { return Put(Value(static_cast<double>(v))); }
    bool string(string_t& v) override { return Put(Value(std::move(v))); }
    bool binary(binary_t&) override { return Put(Value()); }
    bool start_object(std::size_t) override {
        Value& made = Place(Value::MakeObject());
        stack_.push_back(&made);
        names_.emplace_back();
        return true;
    }
    bool key(string_t& k) override {
        pendingKey_ = std::move(k);
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        names_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        stack_.push_back(&Place(Value::MakeArray()));
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& ex) override {
        failed_ = true;
        position_ = position;
        message_ = ex.what();
        lastToken_ = lastToken;
        return false;
    }

    bool failed() const { return failed_; }
    std::size_t position() const { return position_; }
    const std::string& message() const { return message_; }

private:
    Value& Place(Value v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return root_;
        }
        Value* top = stack_.back();
        if (top->IsArray()) {
            top->PushBack(std::move(v));
            return top->Items().back();
        }
        return PlaceMember(*top, names_.back(), std::move(v));
    }
    // Duplicate keys: the last one wins, as in most JSON readers. A small object is searched; a large one
    // (a settings file holds one member per saved key) keeps an index of its names, so that reading stays
    // linear in the size of the text.
    Value& PlaceMember(Value& object, std::unordered_map<std::string, std::size_t>& names, Value v) {
        constexpr std::size_t kSearchedMembers = 16;
        if (object.Size() < kSearchedMembers) return object.Set(pendingKey_, std::move(v));
        if (names.empty())
            for (std::size_t i = 0; i < object.Size(); ++i) names.emplace(object.Members()[i].first, i);
        auto [it, added] = names.emplace(pendingKey_, object.Size());
        if (!added) return object.Members()[it->second].second = std::move(v);
        return object.Append(std::move(pendingKey_), std::move(v));
    }
    bool Put(Value v) {
        Place(std::move(v));
        return true;
    }

    Value& root_;
    std::vector<Value*> stack_;
    std::vector<std::unordered_map<std::string, std::size_t>> names_;  // one per open object
    std::string pendingKey_;
    bool failed_ = false;
    std::size_t position_ = 0;
    std::string message_;
    std::string lastToken_;
};

// Write deals with containers itself and sends only scalars here, to get the library's quoting and
// number format.
nlohmann::json ToLibrary(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: return nullptr;
        case Value::Type::Bool: return v.AsBool();
        case Value::Type::Int: return v.AsInt();
        case Value::Type::Double: {
            double d = v.AsDouble();
            // JSON has no NaN or infinity, so these are written as null.
            if (!std::isfinite(d)) return nullptr;
            return d;
        }
        case Value::Type::String: return v.AsString();
        case Value::Type::Array: {
            auto a = nlohmann::json::array();
            for (const auto& item : v.Items()) a.push_back(ToLibrary(item));
            return a;
        }
        case Value::Type::Object: {
            // ordered_json would keep order, but we build the text ourselves below for objects.
            break;
        }
    }
    return nullptr;
}

// Appends v to out, calling itself for nested values. depth is the level of v, so its members are
// indented by depth + 1 and its closing bracket by depth: with indent 2, a member of the root gets
// two spaces and the root's closing brace none.
void Write(const Value& v, int indent, int depth, std::string& out) {
    // With indent 0 or less this does nothing and the text stays on one line, as in
    // {"a":1,"b":[2,3]}.
    auto newline = [&](int d) {
        if (indent <= 0) return;
        out.push_back('\n');
        out.append(static_cast<std::size_t>(indent * d), ' ');
    };
    if (v.IsObject()) {
        if (v.Members().empty()) {
            out += "{}";
            return;
        }
        out.push_back('{');
        bool first = true;
        for (const auto& [key, member] : v.Members()) {
            if (!first) out.push_back(',');
            first = false;
            newline(depth + 1);
            out += nlohmann::json(key).dump();
            out += indent > 0 ? ": " : ":";
            Write(member, indent, depth + 1, out);
        }
        newline(depth);
        out.push_back('}');
        return;
    }
    if (v.IsArray()) {
        if (v.Items().empty()) {
            out += "[]";
            return;
        }
        out.push_back('[');
        bool first = true;
        for (const auto& item : v.Items()) {
            if (!first) out.push_back(',');
            first = false;
            newline(depth + 1);
            Write(item, indent, depth + 1, out);
        }
        newline(depth);
        out.push_back(']');
        return;
    }
    // The replace handler puts U+FFFD in place of invalid UTF-8 in a string value, where the
    // default handler would throw.
    out += ToLibrary(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The offset of the first bracket that opens a level beyond `maxDepth`, or npos. Brackets inside strings
// do not count; the text need not be valid JSON (the parser reports that).
std::size_t ExcessNesting(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// 1-based line and column of a byte offset, as an author counts them.
void Locate(std::string_view text, std::size_t offset, JsonError& error) {
    error.line = 1;
    error.column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++error.line;
            error.column = 1;
        } else {
            ++error.column;
        }
    }
}

}  // namespace

std::string JsonError::ToString() const { return fmt::format("line {}, column {}: {}", line, column, message); }

bool ParseJson(std::string_view text, Value& out, JsonError& error) {
    out = Value();
    if (std::size_t deep = ExcessNesting(text, kMaxJsonDepth); deep != std::string_view::npos) {
        Locate(text, deep, error);
        error.message = fmt::format("arrays and objects nest deeper than {} levels", kMaxJsonDepth);
        return false;
    }
    Builder builder(out);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                        true, true);
    if (ok && !builder.failed()) return true;
    // The library reports a byte offset just past the fault.
    std::size_t pos = std::min(builder.position(), text.size());
    Locate(text, pos > 0 ? pos - 1 : 0, error);
    std::string msg = builder.message();
    // Drop the library's own prefix ("[json.exception.parse_error.101] parse error at line 1, column 2: ").
    if (auto colon = msg.find(": "); colon != std::string::npos && msg.rfind("[json.exception", 0) == 0)
        msg = msg.substr(colon + 2);
    error.message = msg.empty() ? "not valid JSON" : msg;
    out = Value();
    return false;
}

std::string ToJson(const Value& value, int indent) {
    std::string out;
    Write(value, indent, 0, out);
    return out;
}

// A single pass over the input keeps the two escapes apart: "a/b~c" becomes "a~1b~0c", and the '~'
// of an added "~1" is not escaped again.
std::string JsonPointerEscape(std::string_view segment) {
    std::string out;
    for (char c : segment) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out.push_back(c);
    }
    return out;
}

}  // namespace engine
