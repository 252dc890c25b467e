// A story file of any shape, as content/story/NAME.json holds it: read as JSON the way the resources read
// it, checked against a small scene with a flowchart, a counter and a label to call, and, when it loads,
// run for a few frames (start blocks, waits, calls, messages). It loads or is refused with its faults,
// and running it never crashes.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Json.hpp"
#include "engine/story/StoryProgram.hpp"
#include "fuzz/FuzzRuntime.hpp"

namespace {

constexpr const char* kScene = R"({"entities": [
  {"name": "Story", "components": [{"type": "Flowchart", "fields": {"story": "story:fuzz"}}]},
  {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Counter", "components": [{"type": "Counter"}]}
]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = std::make_shared<engine::StoryDocument>();
    doc->file = "content/story/fuzz.json";
    engine::JsonError jsonError;
    if (!engine::ParseJson(fuzz::AsText(data, size), doc->root, jsonError)) {
        FUZZ_CHECK(!jsonError.message.empty() && jsonError.line >= 1);
        return 0;
    }
    fuzz::QuietLog quiet;
    auto runtime = fuzz::MakeRuntime();
    runtime->resources().Add(engine::StoryDocument::kAssetKind, "fuzz", doc);
    std::vector<engine::LoadError> errors;
    if (!runtime->LoadSceneText(kScene, "fuzz-scene.json", errors)) {
        FUZZ_CHECK(!errors.empty());
        return 0;
    }
    for (int frame = 0; frame < 4; ++frame) runtime->RunFrame(1.0 / 30.0);
    return 0;
}
