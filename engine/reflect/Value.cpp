/*
 * Tears down, searches, edits and compares the nodes of a document tree. One node has storage for
 * each kind of value, and its type tag says which part counts. Object members sit in a plain
 * vector, so lookup is a linear scan, and a returned pointer or reference lasts only until that
 * vector reallocates.
 */
#include "engine/reflect/Value.hpp"

#include <cmath>

namespace engine {

Value::~Value() {
    auto isLeaf = [](const Value& v) { return v.items_.empty() && v.members_.empty(); };
    if (isLeaf(*this)) return;
    bool shallow = true;  // the common case, children that hold nothing, needs no list
    for (const auto& item : items_) shallow = shallow && isLeaf(item);
    for (const auto& member : members_) shallow = shallow && isLeaf(member.second);
    if (shallow) return;
    // Children move to one flat list, and each is emptied of its own children before it dies, so every
    // destructor run from here returns at once.
    std::vector<Value> pending;
    auto takeChildren = [&pending](Value& v) {
        for (auto& item : v.items_) pending.push_back(std::move(item));
        for (auto& member : v.members_) pending.push_back(std::move(member.second));
        v.items_.clear();
        v.members_.clear();
    };
    takeChildren(*this);
    while (!pending.empty()) {
        // Moved into a local first: takeChildren pushes onto pending, and a reallocation would
        // leave a reference into it dangling.
        Value last = std::move(pending.back());
        pending.pop_back();
        takeChildren(last);
    }
}

std::int64_t Value::AsInt() const {
    if (type_ != Type::Double) return int_;
    if (std::isnan(double_)) return 0;
    // The bound is 2^63, which a double holds exactly while INT64_MAX does not. -2^63 itself fits
    // and falls through to the cast, where 2.9 gives 2 and -2.9 gives -2.
    if (double_ >= 9223372036854775808.0) return INT64_MAX;
    if (double_ < -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(double_);
}

const Value* Value::Find(std::string_view key) const {
    for (const auto& m : members_)
        if (m.first == key) return &m.second;
    return nullptr;
}

Value* Value::Find(std::string_view key) {
    for (auto& m : members_)
        if (m.first == key) return &m.second;
    return nullptr;
}

Value& Value::Set(std::string_view key, Value v) {
    type_ = Type::Object;
    if (Value* existing = Find(key)) {
        *existing = std::move(v);
        return *existing;
    }
    members_.emplace_back(std::string(key), std::move(v));
    return members_.back().second;
}

Value& Value::Append(std::string key, Value v) {
    type_ = Type::Object;
    // With a repeated name both members stay, and Find returns the earlier one.
    members_.emplace_back(std::move(key), std::move(v));
    return members_.back().second;
}

const char* Value::TypeName(Type t) {
    switch (t) {
        case Type::Null: return "null";
        case Type::Bool: return "a boolean";
        case Type::Int: return "an integer";
        case Type::Double: return "a number";
        case Type::String: return "a string";
        case Type::Array: return "an array";
        case Type::Object: return "an object";
    }
    return "?";
}

bool Value::operator==(const Value& o) const {
    if (IsNumber() && o.IsNumber()) {
        // Two integers compare exactly; other number pairs compare as doubles, so 1 equals 1.0 and
        // NaN equals nothing, itself included.
        if (type_ == Type::Int && o.type_ == Type::Int) return int_ == o.int_;
        return AsDouble() == o.AsDouble();
    }
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Bool: return bool_ == o.bool_;
        case Type::String: return string_ == o.string_;
        case Type::Array: return items_ == o.items_;
        // Order counts: the same members in another order compare unequal.
        case Type::Object: return members_ == o.members_;
        default: return false;
    }
}

}  // namespace engine
