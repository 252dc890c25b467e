#include "engine/reflect/Value.hpp"

namespace engine {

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
        if (type_ == Type::Int && o.type_ == Type::Int) return int_ == o.int_;
        return AsDouble() == o.AsDouble();
    }
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Bool: return bool_ == o.bool_;
        case Type::String: return string_ == o.string_;
        case Type::Array: return items_ == o.items_;
        case Type::Object: return members_ == o.members_;
        default: return false;
    }
}

}  // namespace engine
