// The UI part of a frame: the render list's UI graphics (RenderList::ui, bottom first) as screen layers
// of the draw list. Canvases of all three render modes are there in the UI's own drawing order
// (overlays above camera and world canvases, then by sorting order); their elements keep the order in
// which the UI lists them, so an image drawn after a text lies above it. Each canvas has layers of its
// own (more than one where its elements' group alphas differ). The layers' sortingOrder is
// their place in that order (0, 1, 2 ...), and each layer's alpha is the canvas-group alpha of its
// elements, which therefore also fades texts whose rich text sets colours of its own.
//   - images: the sprite's picture (or a plain rectangle) tinted by the image's colour, over the four
//     corners of the element as its canvas puts them on the screen (a slider's or gauge's fill is its
//     fill rectangle as the slider sized it);
//   - texts: the label's rich text in its screen rectangle with its alignment, colour and font size, the
//     size scaled from canvas units to pixels by the canvas's scale on the screen.
// Elements that are fully transparent (their own alpha or their groups') add nothing.
#pragma once

#include "engine/render/RenderList.hpp"
#include "frontend/DrawList.hpp"

namespace frontend {

// The graphics' picture names and texts move out of `model` into the layers.
void AddUi(engine::RenderList& model, DrawList& out);

TextAnchor AnchorOf(int engineAlignment);

}  // namespace frontend
