// A record's declared fields as compact JSON and back, for records kept as text in the settings store.
// A record type lists its fields once, in declaration order:
//
//   struct SaveData {
//       int SaveResources = 0;
//       double SecondsToNextResourceTimer = 0;
//       static const engine::RecordLayout<SaveData>& Layout() {
//           static const auto layout = engine::RecordLayout<SaveData>()
//               .Field("SaveResources", &SaveData::SaveResources)
//               .Field("SecondsToNextResourceTimer", &SaveData::SecondsToNextResourceTimer);
//           return layout;
//       }
//   };
//   engine::ToRecordJson(data)   // {"SaveResources":0,"SecondsToNextResourceTimer":0.0}
//
// Writing: members in the listed order, no spaces. An int is a JSON integer. A double always reads as a
// real, so an integral value keeps a fractional part (0.0, 4.0); other values are the shortest text that
// reads back to the same double (0.1, 1e+300). A double that is infinite or NaN has no JSON form and is
// written as null, which FromRecordJson refuses. A string is a JSON string (UTF-8, escapes as JSON needs).
//
// Reading: an object with every listed member; members it does not list are ignored. Numbers may be in
// integral or fractional form ("5", "5.0", "5e0"); an int member must hold a whole number within 32 bits.
// Any other text (not JSON, not an object, a missing or mistyped member, a number out of range) gives
// false and a reason naming the member, and leaves the record untouched.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/reflect/Value.hpp"

namespace engine {

namespace detail {
// The shared, non-template halves of reading and writing.
bool ParseRecordObject(std::string_view text, Value& root, std::string& why);
bool ReadRecordInt(const Value& root, const char* name, int& out, std::string& why);
bool ReadRecordDouble(const Value& root, const char* name, double& out, std::string& why);
bool ReadRecordString(const Value& root, const char* name, std::string& out, std::string& why);
std::string WriteRecordObject(const Value& root);
}  // namespace detail

template <class T>
class RecordLayout {
public:
    using Member = std::variant<int T::*, double T::*, std::string T::*>;

    RecordLayout& Field(const char* name, int T::*member) { return Add(name, member); }
    RecordLayout& Field(const char* name, double T::*member) { return Add(name, member); }
    RecordLayout& Field(const char* name, std::string T::*member) { return Add(name, member); }

    struct Entry {
        const char* name;
        Member member;
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    RecordLayout& Add(const char* name, Member member) {
        entries_.push_back({name, member});
        return *this;
    }
    std::vector<Entry> entries_;
};

template <class T>
std::string ToRecordJson(const T& record) {
    Value root = Value::MakeObject();
    for (const auto& entry : T::Layout().entries()) {
        std::visit([&](auto member) { root.Set(entry.name, Value(record.*member)); }, entry.member);
    }
    return detail::WriteRecordObject(root);
}

template <class T>
bool FromRecordJson(std::string_view text, T& record, std::string& why) {
    Value root;
    if (!detail::ParseRecordObject(text, root, why)) return false;
    T parsed = record;
    for (const auto& entry : T::Layout().entries()) {
        bool ok = std::visit(
            [&](auto member) {
                using Field = std::remove_reference_t<decltype(parsed.*member)>;
                if constexpr (std::is_same_v<Field, int>) return detail::ReadRecordInt(root, entry.name, parsed.*member, why);
                else if constexpr (std::is_same_v<Field, double>)
                    return detail::ReadRecordDouble(root, entry.name, parsed.*member, why);
                else return detail::ReadRecordString(root, entry.name, parsed.*member, why);
            },
            entry.member);
        if (!ok) return false;
    }
    record = std::move(parsed);
    return true;
}

}  // namespace engine
