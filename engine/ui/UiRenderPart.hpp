// The UI's part of the render list (RenderList.hpp): every graphic UiSystem::DrawList shows, bottom
// first, that is an image or a text and not fully transparent (its own alpha or its groups'), with
// what the front end needs to draw it: images by their four corners on the screen as their canvas puts
// them there (a slider's or gauge's fill is its fill rectangle as the slider sized it), texts by their
// screen rectangle, alignment, font size and the rectangle's height in canvas units.
#pragma once

#include "engine/render/RenderList.hpp"

namespace engine {

void AddUiToRenderList(Runtime& runtime, RenderList& out);

}  // namespace engine
