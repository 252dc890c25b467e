// The game in a window, whole: RunWindow with a small test component of our own (the models of sprites,
// materials and labels arrive with their layers), and the emberisle program itself on a scene made of
// cameras. Each draws frames, writes a screenshot, quits, and the PNG's pixels are checked.
#include <gtest/gtest.h>

#if EMBERISLE_HAS_WINDOW

#include <cstdlib>
#include <filesystem>

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "frontend/FontLocator.hpp"
#include "frontend/WindowRunner.hpp"
#include "game/GameTypes.hpp"
#include "tests/frontend/support/Display.hpp"
#include "tests/frontend/support/Pixels.hpp"
#include "tests/support/Harness.hpp"

using engine::Color;
using frontend::test::At;

namespace {

// What the sky material, a sprite renderer and a label will say once their models exist.
class TestPicture : public engine::Component {
public:
    Color skyTop, skyUnder, spriteColor;
    std::string label;
    int frames = 0;
    void Update() override { ++frames; }
    void OnAppQuit() override { engine::Log("quit delivered after " + std::to_string(frames) + " frames"); }

    static void Register(engine::TypeRegistry& r) {
        r.Add<TestPicture>("TestPicture")
            .Field("skyTop", &TestPicture::skyTop)
            .Field("skyUnder", &TestPicture::skyUnder)
            .Field("spriteColor", &TestPicture::spriteColor)
            .Field("label", &TestPicture::label);
    }
};

constexpr float kLabelTop = 600, kLabelHeight = 60;

void DrawTestPicture(engine::Runtime& runtime, frontend::DrawList& list) {
    frontend::DrawView* view = frontend::MainView(runtime, list);
    for (engine::Entity* e : runtime.scene().AllEntities()) {
        auto* p = e->GetComponent<TestPicture>();
        if (!p || !view) continue;
        view->sky = frontend::DrawGradient{p->skyTop, p->skyUnder};
        engine::Vector3 at = e->transform().position();
        auto quad = frontend::DrawQuad::Billboard(at, {0.4f, 0, 0}, {0, 0.4f, 0});
        quad.color = p->spriteColor;
        view->quads.push_back(quad);
        frontend::DrawLayer layer;
        frontend::DrawText text;
        text.text = p->label;
        text.box.rect = {0, kLabelTop - kLabelHeight, static_cast<float>(runtime.app().screenWidth()), kLabelHeight};
        text.box.anchor = frontend::TextAnchor::MiddleCenter;
        text.style.size = 30;
        text.style.color = Color::White();
        layer.texts.push_back(text);
        list.layers.push_back(layer);
    }
}

std::string TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string Fixture(const char* name) { return std::string(EMBERISLE_TEST_DIR) + "/fixtures/" + name; }

}  // namespace

TEST(WindowRun, SixtyFramesOfATestSceneShowTheSkyTheSpriteAndAJapaneseLabel) {
    NEED_DISPLAY();
    if (frontend::LocateTextFont("").regular.empty()) GTEST_SKIP() << "Noto Sans CJK JP is not installed";
    std::string dir = TempDir("emberisle-window-run");
    frontend::CommandLine cmd;
    cmd.scene = Fixture("picture.json");
    cmd.dataDir = dir;
    cmd.screenshot = dir + "/out.png";
    cmd.frames = 60;
    engine::LogCapture log;
    frontend::WindowHooks hooks{.registerTypes = [](engine::TypeRegistry& r) {
                                    game::RegisterAllTypes(r);
                                    TestPicture::Register(r);
                                },
                                .contributors = {DrawTestPicture}};
    ASSERT_EQ(frontend::RunWindow(cmd, hooks), 0);
    // The quit was delivered at the start of a frame of its own after the 60th (before that frame's
    // Update), and the window went after it.
    EXPECT_TRUE(log.Contains("quit delivered after 60 frames")) << "log:\n" << testing::PrintToString(log.lines());
    EXPECT_TRUE(log.Contains("screenshot: " + cmd.screenshot));

    frontend::Image img;
    std::string why;
    ASSERT_TRUE(frontend::LoadPng(cmd.screenshot, img, why)) << why;
    ASSERT_EQ(img.width, 405);
    ASSERT_EQ(img.height, 720);
    // The sky: its top and bottom rows are the material's colours.
    EXPECT_COLOR_NEAR(At(img, 5, 719), (Color{0.15f, 0.35f, 0.75f}), 0.02f);
    EXPECT_COLOR_NEAR(At(img, 400, 0), (Color{0.95f, 0.7f, 0.45f}), 0.02f);

    // The sprite: where the engine's camera projects its entity.
    engine::test::Harness h([](engine::TypeRegistry& r) { TestPicture::Register(r); });
    ASSERT_TRUE(h.LoadFile(cmd.scene));
    h.runtime().app().SetScreenSize(405, 720);
    engine::Vector3 p = engine::Camera::Main(h.runtime())->WorldToScreenPoint(h.Find("Picture")->transform().position());
    EXPECT_COLOR_NEAR(At(img, static_cast<int>(p.x), static_cast<int>(p.y)), (Color{1, 0, 0}), 0.03f);

    // The label: white ink along its row that the sky there does not have.
    int ink = 0;
    for (int y = static_cast<int>(kLabelTop - kLabelHeight); y < static_cast<int>(kLabelTop); ++y)
        for (int x = 0; x < 405; ++x) {
            Color c = At(img, x, y);
            ink += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    EXPECT_GT(ink, 200);
    EXPECT_LT(ink, 405 * 60 / 3);
}

TEST(WindowRun, TheProgramDrawsASplitViewLetterboxedInAWideWindow) {
    NEED_DISPLAY();
    std::string dir = TempDir("emberisle-program-run");
    std::string out = dir + "/split.png";
    std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + EMBERISLE_BINARY + "' --scene '" +
                          Fixture("split.json") + "' --data-dir '" + dir + "' --window 705x720 --screenshot '" + out +
                          "' --frames 3 >'" + dir + "/stdout.txt' 2>'" + dir + "/stderr.txt'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    frontend::Image img;
    std::string why;
    ASSERT_TRUE(frontend::LoadPng(out, img, why)) << why;
    // The picture is 9:16 inside the wider window; its halves are the two cameras' backgrounds.
    EXPECT_EQ(img.width, 405);
    EXPECT_EQ(img.height, 720);
    EXPECT_COLOR_NEAR(At(img, 100, 360), (Color{0.8f, 0.2f, 0.1f}), 0.01f);
    EXPECT_COLOR_NEAR(At(img, 300, 360), (Color{0.1f, 0.3f, 0.9f}), 0.01f);
    // The run's log is kept in the data folder.
    EXPECT_TRUE(std::filesystem::exists(dir + "/emberisle.log"));
}

#endif
