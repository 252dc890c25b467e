// A small document tree (null, bool, integer, real, string, array, object with ordered members). Scene
// files, story files, saved records and dumps all pass through it, so that the JSON library stays inside
// one .cpp file and a parsed document never depends on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Array, Object };
    using Member = std::pair<std::string, Value>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : type_(Type::Bool), bool_(b) {}
    Value(int i) : type_(Type::Int), int_(i) {}
    Value(std::int64_t i) : type_(Type::Int), int_(i) {}
    Value(double d) : type_(Type::Double), double_(d) {}
    Value(float f) : type_(Type::Double), double_(f) {}
    Value(const char* s) : type_(Type::String), string_(s) {}
    Value(std::string s) : type_(Type::String), string_(std::move(s)) {}
    Value(std::string_view s) : type_(Type::String), string_(s) {}

    // Tears a document down level by level instead of recursing, so no depth of nesting can overflow the
    // stack on the way out.
    ~Value();
    Value(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(const Value&) = default;
    Value& operator=(Value&&) noexcept = default;

    static Value MakeArray() { Value v; v.type_ = Type::Array; return v; }
    static Value MakeObject() { Value v; v.type_ = Type::Object; return v; }

    Type type() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    bool IsBool() const { return type_ == Type::Bool; }
    bool IsInt() const { return type_ == Type::Int; }
    bool IsNumber() const { return type_ == Type::Int || type_ == Type::Double; }
    bool IsString() const { return type_ == Type::String; }
    bool IsArray() const { return type_ == Type::Array; }
    bool IsObject() const { return type_ == Type::Object; }

    bool AsBool() const { return bool_; }
    // A real converts toward zero and stops at the ends of the 64-bit range (NaN reads as 0), so no value
    // converts with undefined behaviour; readers check the range they need first.
    std::int64_t AsInt() const;
    double AsDouble() const { return type_ == Type::Int ? static_cast<double>(int_) : double_; }
    const std::string& AsString() const { return string_; }

    // Arrays.
    const std::vector<Value>& Items() const { return items_; }
    std::vector<Value>& Items() { return items_; }
    void PushBack(Value v) { items_.push_back(std::move(v)); }
    std::size_t Size() const { return type_ == Type::Object ? members_.size() : items_.size(); }
    const Value& operator[](std::size_t i) const { return items_[i]; }

    // Objects keep their members in the order they were written.
    const std::vector<Member>& Members() const { return members_; }
    std::vector<Member>& Members() { return members_; }
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // Replaces the member of that name or appends it.
    Value& Set(std::string_view key, Value v);
    // Appends a member without looking for one of that name: for readers that keep their own index of the
    // names, since Set's search makes building an object quadratic in its members.
    Value& Append(std::string key, Value v);

    // A readable name of the type for error messages ("a string", "an object" ...).
    static const char* TypeName(Type t);
    const char* TypeName() const { return TypeName(type_); }

    bool operator==(const Value& other) const;

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    std::int64_t int_ = 0;
    double double_ = 0;
    std::string string_;
    std::vector<Value> items_;
    std::vector<Member> members_;
};

}  // namespace engine
