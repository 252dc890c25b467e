// What a field reader may ask of the loader while it turns scene data into a field value: report a fault
// at the current place, resolve an entity path, an asset or a template. The loader fills in the answers;
// tests can make one from lambdas.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Asset;
class Entity;
struct TemplateRef;

class FieldContext {
public:
    std::function<Entity*(std::string_view path, std::string& whyNot)> resolveEntity;
    std::function<std::shared_ptr<Asset>(std::string_view kind, std::string_view name, std::string& whyNot)> resolveAsset;
    std::function<bool(std::string_view name, TemplateRef& out, std::string& whyNot)> resolveTemplate;
    // Checks a "Component.Operation" binding on an entity; empty text when it is fine.
    std::function<std::string(Entity& target, std::string_view component, std::string_view operation)> checkOperation;

    // Reports a fault at the current JSON pointer (the loader prefixes file and pointer).
    void Error(std::string message) { errors.push_back({pointer, std::move(message)}); }
    void Push(std::string_view segment);
    void Pop();

    struct Fault {
        std::string pointer;
        std::string message;
    };
    std::vector<Fault> errors;
    std::string pointer;

private:
    std::vector<std::size_t> marks_;
};

// Pushes a pointer segment for the lifetime of the guard.
class FieldPointerGuard {
public:
    FieldPointerGuard(FieldContext& ctx, std::string_view segment) : ctx_(ctx) { ctx_.Push(segment); }
    ~FieldPointerGuard() { ctx_.Pop(); }
    FieldPointerGuard(const FieldPointerGuard&) = delete;
    FieldPointerGuard& operator=(const FieldPointerGuard&) = delete;

private:
    FieldContext& ctx_;
};

}  // namespace engine
