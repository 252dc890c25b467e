// The scene's post-processing: the volume whose profile the views are drawn with when no camera rig
// with a profile of its own is live (the first active, enabled one in scene order: RenderList.hpp), and the full-screen effect drawn over everything (the screen
// transition), whose material's "_Progress" runs from 0 to 1.
#pragma once

#include <memory>

#include "engine/render/Material.hpp"
#include "engine/render/PostProcessProfile.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class TypeRegistry;

class PostProcessVolume : public Component {
public:
    std::shared_ptr<PostProcessProfile> profile;

    static void Register(TypeRegistry& registry);
};

class FullScreenEffect : public Component {
public:
    static constexpr const char* kProgress = "_Progress";

    std::shared_ptr<Material> material;

    static void Register(TypeRegistry& registry);
    float progress() const;
};

}  // namespace engine
