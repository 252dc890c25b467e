// A template is an entity tree kept as scene data; spawning one builds a fresh copy from that data.
#pragma once

#include <memory>
#include <string>

#include "engine/reflect/Value.hpp"

namespace engine {

struct TemplateData {
    std::string name;
    std::string file;     // where it was written, for messages
    std::string pointer;  // its JSON pointer in that file
    Value entity;         // the entity tree
};

struct TemplateRef {
    std::shared_ptr<const TemplateData> data;
    explicit operator bool() const { return data != nullptr; }
    const std::string& name() const {
        static const std::string empty;
        return data ? data->name : empty;
    }
};

}  // namespace engine
