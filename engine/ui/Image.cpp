/*
 * Registers images with the fields shared by graphics, and fits the rectangle to the sprite on
 * request.
 */
#include "engine/ui/Image.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void Image::Register(TypeRegistry& registry) {
    auto builder = registry.Add<Image>("Image");
    Graphic::RegisterFields(builder);
    builder.Field("sprite", &Image::sprite)
        .Op("SetAlpha", &Image::SetAlpha)
        .Op("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    // The setter allows for anchor stretch, so the resulting size matches the sprite even when
    // sizeDelta does not.
    rt->SetSizeWithCurrentAnchors({static_cast<float>(sprite->width()), static_cast<float>(sprite->height())});
}

}  // namespace engine
