// Renderers that draw with a material: a mesh the front end knows by name ("quad", "cube", "sphere")
// placed by the entity's transform, and the sky, a quad of `size` world units facing the entity's -z
// whose colour runs from the material's "_UnderColor" at the bottom to "_TopColor" at the top.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Material.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class TypeRegistry;

class MeshRenderer : public Component {
public:
    std::shared_ptr<Material> material;
    std::string mesh = "quad";
    int sortingOrder = 0;

    static void Register(TypeRegistry& registry);
    Material* GetMaterial() const { return material.get(); }
};

class SkyRenderer : public Component {
public:
    static constexpr const char* kTopColor = "_TopColor";
    static constexpr const char* kUnderColor = "_UnderColor";

    std::shared_ptr<Material> material;
    Vector2 size{100, 100};

    static void Register(TypeRegistry& registry);
    Material* GetMaterial() const { return material.get(); }
    Color topColor() const;
    Color underColor() const;
};

}  // namespace engine
