/*
 * Fills the type registry with the UI components and ties a runtime's UI system to the input
 * layer. Registration needs no runtime; installation adds the system first, because the pointer
 * test then holds a reference to it. From there a pointer position goes to TouchHit, while a tap
 * on an entity gets its screen point from the entity's rectangle.
 */
#include "engine/ui/UiTypes.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FocusEvents.hpp"
#include "engine/ui/GridLayout.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiRenderPart.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
    RectTransform::Register(registry);
    Canvas::Register(registry);
    CanvasGroup::Register(registry);
    Image::Register(registry);
    Text::Register(registry);
    Selectable::Register(registry);  // before the types built on it
    Button::Register(registry);
    Toggle::Register(registry);
    Slider::Register(registry);
    InputField::Register(registry);
    FocusEvents::Register(registry);
    EventSystem::Register(registry);
    GridLayout::Register(registry);
}

void InstallUiServices(Runtime& runtime) {
    UiSystem& ui = runtime.AddSystem<UiSystem>();
    SetUiRenderListPart(AddUiToRenderList);
    runtime.input().SetPointerOverUiTest([&ui](Vector2 p) { return ui.TouchHit(p) != nullptr; });
    runtime.AddScreenPointProvider([](Entity& e, Vector2& out) {
        const auto* rt = e.GetComponent<RectTransform>();
        // False leaves `out` untouched: an entity without a rectangle or outside a canvas has no
        // point here.
        if (!rt || !rt->canvas()) return false;
        Rect r = rt->ScreenRect();
        // A rectangle at x 100 with width 50 answers 125.
        out = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        return true;
    });
}

}  // namespace engine
