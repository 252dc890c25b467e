// The game in a window, whole: RunWindow with a contributor of the test's own, and the emberisle program
// itself on scenes of the engine's models (a sky, a sprite from the art, a canvas with a faded panel and a
// Japanese label; a split view). Each draws frames, writes a screenshot, quits, and the PNG's pixels are
// checked with tolerances.
#include <gtest/gtest.h>

#if EMBERISLE_HAS_WINDOW

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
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

// Runs the program on a fixture scene with `args`, which write a screenshot to `dir`/out.png, and reads
// it back; a fault says what went wrong.
::testing::AssertionResult Screenshot(const std::string& dir, const char* fixture, const std::string& args,
                                      frontend::Image& img) {
    std::string out = dir + "/out.png";
    std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + EMBERISLE_BINARY + "' --scene '" +
                          Fixture(fixture) + "' --data-dir '" + dir + "' --screenshot '" + out + "' " + args + " >'" +
                          dir + "/stdout.txt' 2>'" + dir + "/stderr.txt'";
    if (std::system(command.c_str()) != 0) return ::testing::AssertionFailure() << "failed: " << command;
    std::string why;
    if (!frontend::LoadPng(out, img, why)) return ::testing::AssertionFailure() << why;
    return ::testing::AssertionSuccess();
}

engine::RuntimeConfig ContentConfig() {
    engine::RuntimeConfig config;
    config.contentDir = EMBERISLE_CONTENT_DIR;
    config.generatedDir = EMBERISLE_GENERATED_DIR;
    return config;
}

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

TEST(WindowRun, TheProgramDrawsTheSkyTheSpriteAndTheCanvasOfAScene) {
    NEED_DISPLAY();
    if (frontend::LocateTextFont("").regular.empty()) GTEST_SKIP() << "Noto Sans CJK JP is not installed";
    std::string dir = TempDir("emberisle-program-scene");
    frontend::Image img;
    ASSERT_TRUE(Screenshot(dir, "island_view.json", "--frames 60", img));
    ASSERT_EQ(img.width, 405);
    ASSERT_EQ(img.height, 720);

    // The sound output says in one line of the game's own whether it plays; the sound libraries' noise
    // while it looks for a device (a machine without one prints a block of "ALSA lib" lines) stays out.
    std::ifstream errors(dir + "/stderr.txt");
    std::string all((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("ALSA lib"), std::string::npos) << all;
    EXPECT_EQ(all.find("AL lib:"), std::string::npos) << all;

    // Where the engine says things are on a screen of that size.
    engine::test::Harness h({}, ContentConfig());
    ASSERT_TRUE(h.LoadFile(Fixture("island_view.json")));
    h.runtime().app().SetScreenSize(405, 720);
    h.Frame();
    engine::Camera& cam = *engine::Camera::Main(h.runtime());
    auto screen = [&](engine::Vector3 world) {
        engine::Vector3 p = cam.WorldToScreenPoint(world);
        return std::pair<int, int>{static_cast<int>(p.x), static_cast<int>(p.y)};
    };

    // The sky quad (100 units high around y = 1, at z = 50) runs from its under colour to its top colour.
    Color top{0.15f, 0.35f, 0.75f}, under{0.95f, 0.7f, 0.45f};
    for (float up : {0.5f, 0.7f}) {
        auto [x, y] = screen({20, 1 - 50 + 100 * up, 50});
        EXPECT_COLOR_NEAR(At(img, x, y), engine::Lerp(under, top, up), 0.03f) << "at " << up << " of the sky's height";
    }

    // The sun's own picture shows at its centre: the PNG's middle pixel, a flat yellow disc.
    frontend::Image sun;
    std::string why;
    ASSERT_TRUE(frontend::LoadPng(std::string(EMBERISLE_GENERATED_DIR) + "/art/sun.png", sun, why)) << why;
    const std::uint8_t* mid = sun.Pixel(sun.width / 2, sun.height / 2);
    ASSERT_EQ(mid[3], 255);
    auto [sx, sy] = screen(h.Find("Sun")->transform().position());
    EXPECT_COLOR_NEAR(At(img, sx, sy), (Color{mid[0] / 255.0f, mid[1] / 255.0f, mid[2] / 255.0f}), 0.03f);

    // The panel, at half its group's alpha over the sky: halfway between the sky beside it and its colour.
    engine::Rect panel = h.Get<engine::RectTransform>("UI/Panel")->ScreenRect();
    ASSERT_GT(panel.width, 100);
    int px = static_cast<int>(panel.x) + 6, py = static_cast<int>(panel.y + panel.height) - 4;
    Color beside = At(img, static_cast<int>(panel.x) - 6, py);
    EXPECT_COLOR_NEAR(At(img, px, py), engine::Lerp(beside, Color{0.1f, 0.2f, 0.9f}, 0.5f), 0.03f);

    // The label: pale ink inside the panel, where the panel alone has none.
    int ink = 0, cells = 0;
    for (int y = static_cast<int>(panel.y); y < static_cast<int>(panel.y + panel.height); ++y)
        for (int x = static_cast<int>(panel.x); x < static_cast<int>(panel.x + panel.width); ++x, ++cells) {
            Color c = At(img, x, y);
            ink += c.r > 0.6f && c.g > 0.6f && c.b > 0.7f;
        }
    EXPECT_GT(ink, 300);
    EXPECT_LT(ink, cells / 3);
}

TEST(WindowRun, TheProgramDrawsASplitViewLetterboxedInAWideWindow) {
    NEED_DISPLAY();
    std::string dir = TempDir("emberisle-program-run");
    frontend::Image img;
    ASSERT_TRUE(Screenshot(dir, "split.json", "--window 705x720 --frames 3", img));
    // The picture is 9:16 inside the wider window; its halves are the two cameras' backgrounds.
    EXPECT_EQ(img.width, 405);
    EXPECT_EQ(img.height, 720);
    EXPECT_COLOR_NEAR(At(img, 100, 360), (Color{0.8f, 0.2f, 0.1f}), 0.01f);
    EXPECT_COLOR_NEAR(At(img, 300, 360), (Color{0.1f, 0.3f, 0.9f}), 0.01f);
    // The run's log is kept in the data folder.
    EXPECT_TRUE(std::filesystem::exists(dir + "/emberisle.log"));
}

#endif
