/*
 * Rebuilds the list from nothing on each call: the builder fills model_, the world and UI steps
 * translate it, and contributors run last, over the finished result.
 */
#include "frontend/SceneDraw.hpp"

#include "frontend/UiDraw.hpp"

namespace frontend {

void SceneDraw::Build(engine::Runtime& runtime, DrawList& out) {
    out.Clear();
    builder_.Build(runtime, model_);
    world_.Add(model_, out);
    AddUi(model_, out);
    for (const DrawContributor& c : contributors_) c(runtime, out);
}

DrawView* MainView(DrawList& list) {
    for (DrawView& v : list.views)
        if (v.isMain) return &v;
    return nullptr;
}

DrawView* MainView(engine::Runtime&, DrawList& list) { return MainView(list); }

}  // namespace frontend
