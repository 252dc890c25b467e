// Templates whose copies would spawn copies of themselves, directly or through others, are refused when
// the scene loads, with the chain named; chains that end load as before.
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Template.hpp"
#include "tests/support/Harness.hpp"

namespace engine {
namespace {

// Builds small scenes as JSON text, where a template holds one Spawner whose field names the next
// template to copy, and loads them through a Harness. The entity Maker refers to template a, so a
// scene here has to define a. References that loop must give a single load error with exact text;
// references that end must load and then spawn.
class Spawner : public Component {
public:
    TemplateRef spawns;
};

void RegisterSpawner(TypeRegistry& r) { r.Add<Spawner>("Spawner").Field("spawns", &Spawner::spawns); }

// An empty `spawns` leaves out the fields object, which is how a chain ends. Otherwise the
// reference gets the template: prefix, so "b" becomes "template:b".
std::string Template(const std::string& name, const std::string& spawns) {
    std::string fields = spawns.empty() ? "" : R"(, "fields": {"spawns": "template:)" + spawns + "\"}";
    return "\"" + name + R"(": {"name": ")" + name + R"(", "components": [{"type": "Spawner")" + fields + "}]}";
}

std::string SceneWithTemplates(const std::string& templates) {
    return R"({"templates": {)" + templates + R"(}, "entities": [{"name": "Maker", "components": [{"type": "Spawner", "fields": {"spawns": "template:a"}}]}]})";
}

TEST(TemplateCycle, ATemplateThatSpawnsItselfIsAFaultNamingTheChain) {
    struct Case {
        std::string templates;
        std::string pointer;
        std::string chain;
    } cases[] = {
        {Template("a", "a"), "/templates/a", "a -> a"},
        {Template("a", "b") + "," + Template("b", "a"), "/templates/a", "a -> b -> a"},
        {Template("a", "b") + "," + Template("b", "c") + "," + Template("c", "b"), "/templates/b", "b -> c -> b"},
        // Through a shared template of content/templates/ that spawns one of this file's.
        {Template("a", "echo") + "," + Template("voice", "a"), "/templates/a", "a -> echo -> voice -> a"},
    };
    RuntimeConfig config;
    // The last case names echo without defining it in the scene text, so it has to be found under
    // this folder.
    config.contentDir = test::FixturePath("engine/scene/fixtures");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templates);
        test::Harness h(RegisterSpawner, config);
        auto errors = h.LoadTextErrors(SceneWithTemplates(c.templates), "loop.json");
        ASSERT_EQ(errors.size(), 1u) << FormatErrors(errors);
        // The chain opens with the template at fault, and one-letter names let substr(0, 1) take
        // it: "b -> c -> b" gives b, although Maker reaches that loop through a.
        EXPECT_EQ(errors[0].ToString(), "loop.json at " + c.pointer + ": template '" + c.chain.substr(0, 1) +
                                             "' spawns itself (" + c.chain + "), so its copies would multiply without end");
    }
}

TEST(TemplateCycle, ChainsThatEndLoadAndSpawn) {
    test::Harness h(RegisterSpawner);
    // Both b and d lead to c, which is no loop: a template may be reached twice as long as the
    // chain ends.
    ASSERT_TRUE(h.LoadText(SceneWithTemplates(Template("a", "b") + "," + Template("b", "c") + "," + Template("c", "") +
                                              "," + Template("d", "c"))));
    EXPECT_NE(h.scene().Spawn(h.Get<Spawner>("Maker")->spawns), nullptr);
}

}  // namespace
}  // namespace engine
