#include "engine/scene/ComponentKind.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace engine {

namespace {

std::mutex& KindsLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

const ComponentKind& ComponentKind::Of(const Component& component) {
    // Kinds live as long as the process: components of any runtime share them.
    static auto* kinds = new std::map<std::type_index, std::unique_ptr<ComponentKind>>();
    std::lock_guard<std::mutex> hold(KindsLock());
    std::unique_ptr<ComponentKind>& kind = (*kinds)[std::type_index(typeid(component))];
    if (!kind) kind = std::make_unique<ComponentKind>();
    return *kind;
}

std::size_t detail::NextTypeTag() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
