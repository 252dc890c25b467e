// Loading the render layer's assets from the content folder:
//   "sprite:NAME"    content/art/NAME.svg gives the size (the root element's width and height in pixels);
//                    the picture drawn is <generated>/art/NAME.png, which the build renders from the SVG.
//   "material:NAME"  content/materials/NAME.json, or inline in a scene's "assets" section.
//   "profile:NAME"   content/profiles/NAME.json, or inline likewise.
// A name that would leave the content folder ("../x", an absolute path) loads nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Resources;
class Runtime;
class Sprite;

// Registers the three kinds with the resources (pictures under the generated folder).
void RegisterRenderAssetKinds(Resources& resources, std::string generatedDir);

// The pixel size of an SVG document from its root element's width and height ("64", "64px").
bool ReadSvgPixelSize(std::string_view svg, int& width, int& height, std::string& whyNot);

// A sprite by resource path ("sprite:item_book" or "item_book"); null when there is none there or the
// path names another kind of asset.
std::shared_ptr<Sprite> LoadSprite(Resources& resources, std::string_view path);

}  // namespace engine
