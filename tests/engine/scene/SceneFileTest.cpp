// Broken scene files fail with the file and the JSON pointer of each fault, and never start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/reflect/Json.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/SceneDump.hpp"
#include "tests/engine/scene/Recorder.hpp"
#include "tests/support/Harness.hpp"
#include "tests/support/RunEmberisle.hpp"

using scenetest::Recorder;

namespace {

// A component with fields of the kinds a scene file can hold: references, an array, a vector, a
// colour, numbers and an event. The fault cases below break these one at a time, and the dump test
// reads them back.
class Wired : public engine::Component {
public:
    // A typed reference: "@A" has to name an entity that carries a Recorder. An existing entity
    // without one is a load error, just as a wrong path is.
    engine::Ref<Recorder> recorder;
    engine::Ref<engine::Transform> target;
    // Plain entity references ask for no component, and null is a legal element that keeps its
    // slot.
    std::vector<engine::EntityRef> list;
    engine::Vector3 offset;
    engine::Color tint;
    float speed = 1;
    int count = 0;
    // In JSON this is an array of target, operation and optional argument. The load checks the
    // operation names, so a misspelt call fails there and not at the first Invoke.
    engine::Event onPing;
    static inline int created = 0;
    Wired() { ++created; }
    static void Register(engine::TypeRegistry& r) {
        // The strings are the names used under "fields" and in the dump, and the "did you mean"
        // hints come from them. "twice" has a getter and no member behind it, so it shows up in
        // dumps but a scene that sets it is refused.
        r.Add<Wired>("Wired")
            .Field("recorder", &Wired::recorder)
            .Field("target", &Wired::target)
            .Field("list", &Wired::list)
            .Field("offset", &Wired::offset)
            .Field("tint", &Wired::tint)
            .Field("speed", &Wired::speed)
            .Field("count", &Wired::count)
            .Field("onPing", &Wired::onPing)
            .Property("twice", [](const Wired& w) { return w.count * 2; });
    }
};

// Both types are needed in each harness: Wired's recorder field and its onPing calls refer to
// Recorder by type.
void RegisterAll(engine::TypeRegistry& r) {
    Recorder::Register(r);
    Wired::Register(r);
}

// The pointer must match exactly and is empty when the fault belongs to the whole document. The
// message is matched by a part of its text.
struct Case {
    const char* what;
    std::string json;
    std::string pointer;
    std::string messagePart;
};

}  // namespace

TEST(SceneFile, EachKindOfFaultNamesFileAndPlace) {
    // Array indexes in the pointers count from 0, so /entities/1 is the second entity, while lines
    // and columns count from 1: column 29 of the first case is the second of the two commas. The
    // broken template is reported although no entity uses it.
    const std::vector<Case> cases = {
        {"bad JSON", R"({"entities": [ {"name": "A",, } ]})", "", "line 1, column 29"},
        {"not an object", R"([1, 2])", "", "holds an object"},
        {"unknown top-level member", R"({"entitys": []})", "/entitys", "unknown member 'entitys'"},
        {"missing name", R"({"entities": [{"tag": "x"}]})", "/entities/0", "needs a \"name\""},
        {"unknown entity member", R"({"entities": [{"name": "A", "childs": []}]})", "/entities/0/childs",
         "did you mean 'children'?"},
        {"unknown type", R"({"entities": [{"name": "A", "components": [{"type": "Recorderr"}]}]})",
         "/entities/0/components/0/type", "did you mean 'Recorder'?"},
        {"unknown field", R"({"entities": [{"name": "A", "components": [{"type": "Wired", "fields": {"sped": 2}}]}]})",
         "/entities/0/components/0/fields/sped", "did you mean 'speed'?"},
        {"computed field set", R"({"entities": [{"name": "A", "components": [{"type": "Wired", "fields": {"twice": 2}}]}]})",
         "/entities/0/components/0/fields/twice", "cannot be set"},
        {"wrong value type", R"({"entities": [{"name": "A", "components": [{"type": "Wired", "fields": {"speed": "fast"}}]}]})",
         "/entities/0/components/0/fields/speed", "expected a number, got a string"},
        {"fraction for an int", R"({"entities": [{"name": "A", "components": [{"type": "Wired", "fields": {"count": 1.5}}]}]})",
         "/entities/0/components/0/fields/count", "expected an integer"},
        {"reference to nothing",
         R"({"entities": [{"name": "UI", "children": [{"name": "MenuBar"}]},
                          {"name": "A", "components": [{"type": "Wired", "fields": {"target": "@UI/Menu"}}]}]})",
         "/entities/1/components/0/fields/target", "entity path 'UI/Menu' not found; did you mean 'UI/MenuBar'?"},
        {"reference inside an array",
         R"({"entities": [{"name": "A", "components": [{"type": "Wired", "fields": {"list": ["@A", "@B"]}}]}]})",
         "/entities/0/components/0/fields/list/1", "entity path 'B' not found"},
        {"entity without the component",
         R"({"entities": [{"name": "A", "components": [{"type": "Wired", "fields": {"recorder": "@A"}}]}]})",
         "/entities/0/components/0/fields/recorder", "has no component"},
        {"unknown operation",
         R"({"entities": [{"name": "A", "components": [{"type": "Recorder"},
             {"type": "Wired", "fields": {"onPing": [{"target": "@A", "call": "Recorder.Pong"}]}}]}]})",
         "/entities/0/components/1/fields/onPing/0/call", "Recorder has no operation 'Pong'; did you mean 'Ping'?"},
        {"operation on a missing component",
         R"({"entities": [{"name": "A", "components": [
             {"type": "Wired", "fields": {"onPing": [{"target": "@A", "call": "Recorder.Ping"}]}}]}]})",
         "/entities/0/components/0/fields/onPing/0/call", "has no Recorder component"},
        {"broken template",
         R"({"templates": {"t": {"name": "T", "components": [{"type": "Nope"}]}}, "entities": []})",
         "/templates/t/components/0/type", "unknown component type 'Nope'"},
        {"unknown template",
         R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "fields": {"spawnOnStart": "template:ghost"}}]}]})",
         "/entities/0/components/0/fields/spawnOnStart", "template 'ghost'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case, so neither entities nor errors carry over and the count of
        // 0 at the end speaks for this load alone.
        engine::test::Harness h(RegisterAll);
        auto errors = h.LoadTextErrors(c.json, "content/scenes/broken.json");
        ASSERT_FALSE(errors.empty());
        bool found = false;
        // A load may report several errors. Each must name the file, but one is enough to match
        // the case, and it must have both the pointer and the message; a match split over two
        // errors does not count.
        for (const auto& e : errors) {
            EXPECT_EQ(e.file, "content/scenes/broken.json");
            if (e.pointer == c.pointer && e.message.find(c.messagePart) != std::string::npos) found = true;
        }
        EXPECT_TRUE(found) << engine::FormatErrors(errors);
        // Nothing of a refused scene remains.
        EXPECT_EQ(h.scene().entityCount(), 0u);
    }
}

TEST(SceneFile, AFailedLoadLeavesTheRunningSceneAsItWas) {
    scenetest::Trace().clear();
    engine::test::Harness h(RegisterAll);
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a"}}]}]})"));
    h.Frame();
    // Drops what A logged while it loaded and started. The empty trace at the end then shows that
    // the refused load called nothing on A that Recorder logs.
    scenetest::Trace().clear();
    h.LoadTextErrors(R"({"entities": [{"name": "B", "components": [{"type": "Nope"}]}]})");
    EXPECT_NE(h.Find("A"), nullptr);
    EXPECT_EQ(h.Find("B"), nullptr);
    EXPECT_TRUE(scenetest::Trace().empty());
}

TEST(SceneFile, FieldsOfEveryKindReadAndDumpBack) {
    engine::test::Harness h(RegisterAll);
    // "@./Kid" starts from the entity that holds the component, "@A" from the top of the scene.
    // Kid has no transform of its own and is inactive, yet it must still be found by path.
    ASSERT_TRUE(h.LoadText(R"({"entities": [
      {"name": "A", "tag": "Player", "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
       "components": [{"type": "Recorder", "fields": {"label": "a"}},
                      {"type": "Wired", "fields": {"recorder": "@A", "target": "@./Kid", "list": ["@A", null],
                        "offset": [0, 1.5, 0], "tint": "#ff800080", "speed": 2.5, "count": 7,
                        "onPing": [{"target": "@A", "call": "Recorder.Add", "arg": 3}]}}],
       "children": [{"name": "Kid", "active": false}]}]})"));
    auto* w = h.Get<Wired>("A");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->recorder.get(), h.Get<Recorder>("A"));
    EXPECT_EQ(&w->target->entity(), h.Find("A/Kid"));
    // The null element is kept as an empty reference, so later elements would not move up.
    EXPECT_EQ(w->list.size(), 2u);
    EXPECT_FALSE(w->list[1]);
    // The digits run red, green, blue, alpha: in #ff800080 green is 0x80, which is 128 of 255,
    // about 0.5.
    EXPECT_FLOAT_EQ(w->tint.g, 128.0f / 255.0f);
    EXPECT_EQ(h.Find("A")->transform().position(), engine::Vector3(1, 2, 3));
    // Kid sits at its parent's origin, so its world position equals A's; the parent's scale of 2
    // has no offset to stretch.
    EXPECT_EQ(h.Find("A/Kid")->transform().position(), engine::Vector3(1, 2, 3));

    // Loading may already have logged A's own callbacks, and the comparison below is for the whole
    // trace.
    scenetest::Trace().clear();
    w->onPing.Invoke();
    EXPECT_EQ(scenetest::Trace(), (std::vector<std::string>{"a.Add3"}));

    // The dump is keyed by full entity path, and each entity holds its components by type name.
    engine::Value dump = engine::DumpScene(h.scene());
    const engine::Value* a = dump.Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a->Find("tag"), engine::Value("Player"));
    const engine::Value* fields = a->Find("Wired");
    ASSERT_NE(fields, nullptr);
    // The reference was written relative to A and comes back as a full path, so the dump does not
    // depend on which entity holds the field.
    EXPECT_EQ(*fields->Find("target"), engine::Value("@A/Kid"));
    // Computed from count on dumping: 7 * 2 = 14.
    EXPECT_EQ(*fields->Find("twice"), engine::Value(14));
    EXPECT_EQ(*dump.Find("A/Kid")->Find("active"), engine::Value(false));
}

TEST(SceneFile, InputCallInvokesAnOperationWithItsArgument) {
    // The trace is shared by the tests of this program, and the whole list is compared below.
    scenetest::Trace().clear();
    engine::test::Harness h(RegisterAll);
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a"}}]}]})"));
    h.Input("0.1 call A Recorder.Add 41\n0.2 call A Recorder.Ping");
    // The end time is included: the call due at 0.2 has run when this returns. Both calls come
    // after Start, and the text 41 reaches Add as its argument.
    h.RunUntil(0.2);
    EXPECT_EQ(scenetest::Trace(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Add41", "a.Ping"}));
}

namespace {

using engine::test::RunEmberisle;

std::string TempFile(const std::string& name, const std::string& text) {
    // TempDir ends with a separator, so the name can be appended directly. Names are fixed, so a
    // later call with the same name overwrites the file.
    std::string path = ::testing::TempDir() + name;
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // runner, which opens the file by its path, is started.
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(HeadlessRunner, BrokenSceneExitsTwoWithFileAndPlace) {
    std::string scene = TempFile("broken_scene.json", R"({"entities": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    int code = 0;
    std::string out = RunEmberisle("--headless --scene " + scene, code);
    EXPECT_EQ(code, 2);
    // The runner prints the same pointer and message that LoadTextErrors returns, with the path as
    // it was given on the command line.
    EXPECT_NE(out.find(scene + " at /entities/0/components/0/type: unknown component type 'Nope'"), std::string::npos) << out;
}

TEST(HeadlessRunner, BadArgumentsAndInputLinesExitTwo) {
    int code = 0;
    std::string out = RunEmberisle("--headless --seconds soon", code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("--seconds needs a number"), std::string::npos) << out;

    std::string input = TempFile("bad_input.txt", "# a comment\n0.5 tap UI/Button\n1 jump high\n");
    out = RunEmberisle("--headless --input " + input, code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find(input + ":3: unknown action 'jump'"), std::string::npos) << out;
}

TEST(HeadlessRunner, DumpsTheStateAsJson) {
    std::string scene = TempFile("plain_scene.json", R"({"entities": [{"name": "Island", "tag": "Ground"}]})");
    int code = 0;
    std::string out = RunEmberisle("--headless --scene " + scene + " --seconds 0.5 --dump", code);
    EXPECT_EQ(code, 0) << out;
    engine::Value v;
    engine::JsonError err;
    // Parsing starts at the first brace, which skips any text printed ahead of the dump. With no
    // brace at all, substr throws and the test fails there.
    ASSERT_TRUE(engine::ParseJson(out.substr(out.find('{')), v, err)) << err.ToString() << "\n" << out;
    EXPECT_EQ(*v.Find("Island")->Find("tag"), engine::Value("Ground"));
}
