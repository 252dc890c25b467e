// The campfire island's finish: what a player would trip over in the real scene. Taps that land where
// the finger is, picture-book pages that only answer while they show, a fire that burns low when the day
// cycle says so, and a settings menu whose rows fit on the panel whichever way the phone is held.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/app/App.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/CameraRig.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameTypes.hpp"
#include "game/activities/Kinomi.hpp"
#include "game/core/Counter.hpp"
#include "game/inventory/StatusWindowItemDataBase.hpp"
#include "game/interaction/ScreenPoint.hpp"
#include "game/sky/MatColorController.hpp"
#include "tests/support/Harness.hpp"

namespace {

using engine::test::Harness;
using game::SkyColor::MatColorController;

constexpr double kCycle = 90;  // the sky's cycle (1 / coff of Game/Sky)

// Seed 6 brings rain at the end of the first day: dusk at 0.60 of the 90 s cycle, then the sun's 3 s
// turn and 1 s settle.
constexpr double kFirstDayEnd = 0.60 * kCycle + 3 + 1;

engine::RuntimeConfig Island(const std::string& name) {
    engine::RuntimeConfig config;
    config.contentDir = EMBERISLE_CONTENT_DIR;
    config.generatedDir = EMBERISLE_GENERATED_DIR;
    config.dataDir = ::testing::TempDir() + "emberisle-details-" + name;
    std::filesystem::remove_all(config.dataDir);
    config.now = "2026-12-23T20:00:00+09:00";
    config.seed = 6;
    return config;
}

struct CampfireDetails : ::testing::Test {
    Harness h{game::RegisterAllTypes, Island(::testing::UnitTest::GetInstance()->current_test_info()->name())};

    void SetUp() override { ASSERT_TRUE(h.LoadFile("campfire")); }

    engine::UiSystem& ui() { return h.runtime().system<engine::UiSystem>(); }
    engine::Rect RectOf(std::string_view path) { return h.Get<engine::RectTransform>(path)->ScreenRect(); }
    engine::Vector2 Centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    // A sprite's rectangle on the screen through the main camera.
    engine::Rect OnScreen(std::string_view path) {
        engine::Bounds b = h.Get<engine::SpriteRenderer>(path)->bounds();
        engine::Camera* camera = engine::Camera::Main(h.runtime());
        engine::Vector3 lo = camera->WorldToScreenPoint({b.center.x - b.size.x / 2, b.center.y - b.size.y / 2, b.center.z});
        engine::Vector3 hi = camera->WorldToScreenPoint({b.center.x + b.size.x / 2, b.center.y + b.size.y / 2, b.center.z});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }
    engine::Rect Screen() {
        const engine::App& app = h.runtime().app();
        return {0, 0, static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
    }
    // The entity whose graphic a press at the point would hit, or null.
    engine::Entity* UiHit(engine::Vector2 point) {
        engine::Graphic* g = ui().RaycastTopmost(point);
        return g ? &g->entity() : nullptr;
    }
    bool BookTakes(engine::Vector2 point) {
        for (engine::Entity* e = UiHit(point); e; e = e->parent())
            if (e == h.Find("UI/Book")) return true;
        return false;
    }
    void TapAt(engine::Vector2 point) {
        h.Input(fmt::format("{} tap-screen {} {}", h.now() + 1.0 / 60, point.x, point.y));
        h.Frame();
    }
    // Answers each spoken line with a tap on the open sea once its next-tap mark shows, until the story is
    // quiet (the tap that answers a line reaches nothing else, so a test's own taps wait for this).
    void AnswerTheLines() {
        auto* story = h.Get<engine::Flowchart>("Game/Story");
        h.Seconds(0.5);  // a closed page tells the story once it has faded out
        double end = h.now() + 60;
        while (story->HasExecutingBlocks() && h.now() < end) {
            auto* mark = h.Get<engine::Image>("Speech/SayPanel/Next");
            if (h.Find("Speech/SayPanel/Next")->activeInHierarchy() && mark->GetAlpha() >= 0.999f) TapAt({20, 1000});
            h.Frame();
        }
        ASSERT_LT(h.now(), end) << "the story still talks";
    }
    // The prologue's page closed and its lines answered: the island as a new player first has it to
    // themselves.
    void FinishThePrologue() {
        h.Seconds(1);
        TapAt(Centre(RectOf("UI/Book/Page1/Close")));
        AnswerTheLines();
    }
    // Turns the phone as a player does, with the settings menu's orientation switch.
    void TurnTo(engine::ScreenOrientation orientation) {
        h.Get<engine::Toggle>("UI/SettingsMenu/Orientation")->SetIsOn(orientation == engine::ScreenOrientation::LandscapeLeft);
    }
    // The scene object a tap at the point reached, or "" when it reached none.
    std::string TappedAt(engine::Vector2 point) {
        std::size_t seen = h.log().lines().size();
        TapAt(point);
        engine::EntityRef hit = h.Get<game::ScreenPoint>("Game/Taps")->lastHitEntity();
        const auto& lines = h.log().lines();
        if (!hit || std::find(lines.begin() + static_cast<long>(seen), lines.end(), hit->name()) == lines.end()) return "";
        return hit->name();
    }
};

// The pages sit over the sky at alpha 0 until the story opens one (the first start opens the prologue's);
// a closed page's close button must not swallow taps there, and an open page's must show on the screen
// and close it.
TEST_F(CampfireDetails, BookPagesTakeTapsOnlyWhileOpen) {
    auto openAndClose = [&](int page, bool open) {
        std::string close = fmt::format("UI/Book/Page{}/Close", page);
        engine::Vector2 at = Centre(RectOf(close));
        if (open) {
            h.Input(fmt::format("{} call Game/Book/Page{} PageClose.OpenPage", h.now() + 0.05, page));
            h.Seconds(0.4);
        }
        EXPECT_TRUE(h.log().Contains("図鑑開いた"));
        EXPECT_TRUE(Inside(RectOf(close), Screen()));
        EXPECT_FLOAT_EQ(engine::CombinedGroupState(*h.Find(close)).alpha, 1.0f);
        ASSERT_NE(UiHit(at), nullptr);
        EXPECT_EQ(UiHit(at)->name(), "Close");

        h.log().Clear();
        TapAt(at);
        h.Seconds(0.4);
        EXPECT_TRUE(h.log().Contains("図鑑とじるメッセージ送信"));
        EXPECT_TRUE(h.log().Contains("図鑑閉じた"));
        EXPECT_FLOAT_EQ(engine::CombinedGroupState(*h.Find(close)).alpha, 0.0f);
        EXPECT_FALSE(BookTakes(at)) << "the closed page still takes taps";
    };
    h.Seconds(1);  // the prologue's page has faded in
    {
        SCOPED_TRACE("the prologue's page");
        openAndClose(1, false);
        AnswerTheLines();
    }
    for (auto orientation : {engine::ScreenOrientation::Portrait, engine::ScreenOrientation::LandscapeLeft}) {
        TurnTo(orientation);
        h.Frame();
        for (int page = 1; page <= 3; ++page) {
            std::string close = fmt::format("UI/Book/Page{}/Close", page);
            SCOPED_TRACE(close + (orientation == engine::ScreenOrientation::Portrait ? " portrait" : " landscape"));
            EXPECT_FALSE(BookTakes(Centre(RectOf(close)))) << "a closed page takes the tap";
            if (page > 1) openAndClose(page, true);  // the first page's message belongs to the prologue
        }
    }
}

// The flames the player sees follow the day cycle's fire size in every frame: small in the rain with no
// cover, big again under the cover, small under the pot.
TEST_F(CampfireDetails, TheFireShowsSmallExactlyWhileTheDayCycleKeepsItSmall) {
    auto* sky = h.Get<MatColorController>("Game/Sky");
    auto* flames = h.Get<engine::Animator>("World/Campfire/Fire");
    auto* embers = h.Get<engine::ParticleSystem>("World/Campfire/Fire");
    int smallFrames = 0;
    auto follow = [&](double until) {
        while (h.now() < until) {
            h.Frame();
            bool small = flames->currentSprite() == "fire_small";
            ASSERT_EQ(small, sky->isSmallFire) << "at " << h.now();
            EXPECT_FLOAT_EQ(embers->GetStartLifetime(), small ? 1.2f : 2.0f);
            smallFrames += small;
        }
    };
    follow(kFirstDayEnd + 1);  // dry night and day, then the rain starts
    EXPECT_TRUE(sky->isSmallFire);
    EXPECT_GT(smallFrames, 0);

    h.Find("World/Unlocks/FireCover")->SetActive(true);
    follow(h.now() + 0.5);
    EXPECT_FALSE(sky->isSmallFire);
    EXPECT_NE(flames->currentSprite(), "fire_small");

    h.Input(fmt::format("{} call Game/KaihouLevel KaihouLevel.NabeKaihou", h.now() + 0.05));
    follow(h.now() + 0.5);
    EXPECT_TRUE(sky->isSmallFire);
    EXPECT_EQ(flames->currentSprite(), "fire_small");
}

// A meal from the pot keeps the touch blocker up from the tap until the avatar is back by the fire
// (11.5 s), with the avatar's own meal clip playing in between: a kettle tap while it walks back reaches
// nothing, and the blocker drops in the frame the walk ends.
TEST_F(CampfireDetails, ThePotHoldsTheTouchBlockerUntilTheAvatarIsBackByTheFire) {
    auto* counter = h.Get<game::Counter>("Game/Counter");
    FinishThePrologue();
    h.Input(fmt::format("{} call Game/KaihouLevel KaihouLevel.NabeKaihou", h.now() + 0.05));
    h.Seconds(0.5);
    counter->scoreFish = 1;
    counter->hp = 50;
    engine::Entity* blocker = h.Find("UI/FadePanel");
    ASSERT_FALSE(blocker->activeSelf());
    double tapped = h.now() + 0.05;
    h.Input(fmt::format("{} tap World/Unlocks/Pot", tapped));
    h.RunUntil(tapped);
    ASSERT_TRUE(blocker->activeSelf()) << "the pot did not cook";
    bool ate = false;
    while (h.now() < tapped + 11.5 - 0.1) {
        h.Frame();
        ate = ate || h.Get<engine::Animator>("World/Player/Visual")->GetCurrentStateName() == "eat";
        ASSERT_TRUE(blocker->activeSelf()) << h.now() - tapped << " s after the tap";
    }
    EXPECT_TRUE(ate) << "the meal clip never played";
    h.log().Clear();
    TapAt(Centre(OnScreen("World/Kettle")));
    EXPECT_FALSE(h.log().Contains("ケトルをクリックしたよ"));
    h.RunUntil(tapped + 11.5 + 0.1);
    EXPECT_FALSE(blocker->activeSelf());
}

// While a picked plant swells in its pop, a tap on a neighbouring plant reaches what it reaches when
// nothing moves: the plant under the finger.
TEST_F(CampfireDetails, ATapDuringAHarvestPopReachesThePlantUnderTheFinger) {
    const std::vector<std::string> plants = {"World/Plants/Kinomi1", "World/Plants/Kinomi2", "World/Plants/Kinomi3"};
    engine::Camera* camera = engine::Camera::Main(h.runtime());
    ASSERT_NE(camera, nullptr);
    auto screen = [&](const std::string& path, float dx, float dy) {
        engine::Vector3 p = h.Find(path)->transform().position();
        engine::Vector3 s = camera->WorldToScreenPoint({p.x + dx, p.y + dy, p.z});
        return engine::Vector2{s.x, s.y};
    };
    // Points over each plant's drawn stem and leaves, clear of the avatar that stands in front of the
    // second plant's right-hand leaves; at rest a tap on each reaches that plant.
    const float offsets[][2] = {{0, -0.1f}, {-0.2f, -0.4f}, {-0.2f, 0.15f}, {0.05f, 0.2f}, {0.05f, -0.4f}};
    h.Seconds(0.5);
    for (const std::string& picked : plants) {
        SCOPED_TRACE("picking " + picked);
        std::vector<std::pair<engine::Vector2, std::string>> probes;
        for (const std::string& other : plants) {
            if (other == picked) continue;
            for (const auto& o : offsets) {
                engine::Vector2 at = screen(other, o[0], o[1]);
                probes.emplace_back(at, TappedAt(at));
            }
            for (std::size_t i = probes.size() - 5; i < probes.size(); ++i)
                ASSERT_EQ(probes[i].second, h.Find(other)->name()) << "a probe off " << other << " at rest";
        }
        h.Input(fmt::format("{} call {} Kinomi.growtoKinomi", h.now() + 0.05, picked));
        h.Seconds(0.7);
        int nuts = h.Get<game::Counter>("Game/Counter")->scoreKinomi;
        ASSERT_EQ(TappedAt(screen(picked, 0, -0.1f)), h.Find(picked)->name());
        ASSERT_EQ(h.Get<game::Counter>("Game/Counter")->scoreKinomi, nuts + 1) << "no harvest";
        double pickedAt = h.now();
        for (const auto& [at, expected] : probes) {
            EXPECT_EQ(TappedAt(at), expected) << "at (" << at.x << ", " << at.y << "), " << h.now() - pickedAt
                                              << " s after the harvest";
        }
        EXPECT_LT(h.now() - pickedAt, 0.5);  // every probe ran inside the pop
        h.log().Clear();
        h.Seconds(1);
    }
}

// Every row of the settings menu, its label, icon, slider with its knob at either end, and the switches
// with their captions, lies inside the panel, in portrait and in landscape, clear of the companion's
// plate; the captions' glyphs fit their boxes.
TEST_F(CampfireDetails, TheSettingsRowsFitInsideThePanelBothWaysUp) {
    const char* rows[] = {"SliderM", "SliderB", "SliderBr", "SliderS", "SliderSf"};
    const char* switches[] = {"Orientation", "Dof", "FireSound"};
    std::vector<std::string> parts = {"UI/SettingsMenu/Title", "UI/SettingsMenu/Close"};
    for (const char* r : rows)
        for (const char* c : {"", "/Label", "/Icon", "/Knob"}) parts.push_back(fmt::format("UI/SettingsMenu/{}{}", r, c));
    for (const char* s : switches) parts.push_back(fmt::format("UI/SettingsMenu/{}", s));
    parts.push_back("UI/SettingsMenu/Orientation/Label");
    parts.push_back("UI/SettingsMenu/Dof/Label");
    for (const char* save : {"SaveExport", "SaveImport"}) {
        parts.push_back(fmt::format("UI/SettingsMenu/{}", save));
        parts.push_back(fmt::format("UI/SettingsMenu/{}/Label", save));
    }
    parts.push_back("UI/SettingsMenu/SaveMessage");

    h.Input("0.5 tap UI/MenuBar/Entries/SettingsEntry");
    h.RunUntil(1.5);
    for (auto orientation : {engine::ScreenOrientation::Portrait, engine::ScreenOrientation::LandscapeLeft}) {
        TurnTo(orientation);
        h.Frame();
        const char* way = orientation == engine::ScreenOrientation::Portrait ? "portrait" : "landscape";
        engine::Rect panel = RectOf("UI/SettingsMenu");
        EXPECT_TRUE(Inside(panel, Screen())) << way;
        // The companion's plate, which talks while the menu is open, stays in sight beside it.
        engine::Rect companion = RectOf("UI/Companion");
        EXPECT_TRUE(Inside(companion, Screen())) << way;
        EXPECT_TRUE(companion.x + companion.width <= panel.x || companion.x >= panel.x + panel.width ||
                    companion.y + companion.height <= panel.y || companion.y >= panel.y + panel.height)
            << "the settings menu covers the companion's plate " << way;
        EXPECT_TRUE(Inside(RectOf("UI/Companion/Label"), companion)) << way;
        for (float value : {0.0f, 1.0f}) {
            for (const char* r : rows) h.Get<engine::Slider>(std::string("UI/SettingsMenu/") + r)->SetValue(value);
            for (const std::string& part : parts) {
                engine::Rect rect = RectOf(part);
                EXPECT_TRUE(Inside(rect, panel)) << part << " " << way << " at " << value << ": x " << rect.x << " to "
                                                 << rect.x + rect.width << ", panel " << panel.x << " to "
                                                 << panel.x + panel.width;
            }
        }
        for (const std::string& part : parts) {
            auto* text = h.Get<engine::Text>(part);
            if (!text) continue;
            // Kana are set square, a font size wide each.
            std::size_t glyphs = 0;
            for (unsigned char c : text->GetText()) glyphs += (c & 0xC0) != 0x80;
            EXPECT_LE(glyphs * text->fontSize, h.Get<engine::RectTransform>(part)->sizeDelta.x) << part;
        }
    }
}

// The sun is a flat sprite carried round by the sky's turns: through the day it faces the camera, so it
// shows as a round disc, not a squashed oval.
TEST_F(CampfireDetails, TheSunFacesTheCameraAllDay) {
    const double dayStart = 0.12 * kCycle + 3.5, dusk = 0.60 * kCycle;
    for (double at : {dayStart, (dayStart + dusk) / 2, dusk - 0.5}) {
        h.RunUntil(at);
        engine::Vector3 facing = h.Find("Sky/SunPivot/Sun/Disc/Face")->transform().forward();
        engine::Vector3 view = engine::Camera::Main(h.runtime())->forward();
        EXPECT_GT(engine::Dot(facing, view), 0.996f) << "at " << at << " s";  // within 5 degrees
    }
}

// Every view of the island, the main camera's and the rigs' that look up at the sky, sees sky wherever it
// looks above the sea, portrait and landscape: its corners and its top reach the sky plane inside the sky
// (the band over the horizon and the turned-over sky above it), so no bare background shows.
TEST_F(CampfireDetails, EveryViewSeesSkyUpToItsTopEdge) {
    engine::Vector3 sky = h.Find("Sky")->transform().position();
    engine::Vector2 band = h.Get<engine::SkyRenderer>("Sky")->size;
    const float bottom = sky.y - band.y / 2, halfWidth = band.x / 2;
    float top = sky.y + band.y / 2;
    if (auto* above = h.Get<engine::SkyRenderer>("Sky/Above")) {
        EXPECT_NEAR(h.Find("Sky/Above")->transform().position().y - above->size.y / 2, top, 1e-3) << "a gap between the skies";
        EXPECT_LE(above->size.x / 2, halfWidth);
        top = h.Find("Sky/Above")->transform().position().y + above->size.y / 2;
    }
    struct View {
        const char* path;
        float fov;
    };
    const View views[] = {{"Main Camera", engine::Camera::Main(h.runtime())->fieldOfView},
                          {"Rigs/SkyCamera", h.Get<engine::CameraRig>("Rigs/SkyCamera")->fieldOfView},
                          {"Rigs/SkyCamera/SkyStarCamera", h.Get<engine::CameraRig>("Rigs/SkyCamera/SkyStarCamera")->fieldOfView}};
    for (float aspect : {1080.0f / 1920, 1920.0f / 1080}) {
        for (const View& v : views) {
            const engine::Transform& t = h.Find(v.path)->transform();
            float ty = std::tan(v.fov * 3.14159265f / 360), tx = ty * aspect;
            for (auto [sx, sy] : {std::pair{-1.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}}) {
                engine::Vector3 d = t.rotation() * engine::Vector3{sx * tx, sy * ty, 1};
                engine::Vector3 p = t.position();
                ASSERT_GT(d.z, 0);
                float k = (sky.z - p.z) / d.z;
                float x = p.x + d.x * k, y = p.y + d.y * k;
                if (y < bottom) continue;  // below the sky band the sea lies in front
                EXPECT_TRUE(std::fabs(x) <= halfWidth && y <= top)
                    << v.path << " aspect " << aspect << " ray (" << sx << ", " << sy << ") meets the sky plane at " << x
                    << ", " << y;
            }
        }
    }
}

// The sky view is left by tapping the avatar, so the avatar stays in its picture, clear of the menu bar
// and of every control, portrait and landscape; a tap there brings the island view back, and so does the
// back button that shows with the sky view.
TEST_F(CampfireDetails, TheSkyViewKeepsTheAvatarInSightToTapBack) {
    FinishThePrologue();
    for (auto orientation : {engine::ScreenOrientation::Portrait, engine::ScreenOrientation::LandscapeLeft}) {
        SCOPED_TRACE(orientation == engine::ScreenOrientation::Portrait ? "portrait" : "landscape");
        TurnTo(orientation);
        h.Frame();
        TapAt(Centre(RectOf("UI/ButtonS")));
        h.Seconds(2);  // the blend to the sky view is over
        ASSERT_TRUE(h.Find("Rigs/SkyCamera")->activeInHierarchy());
        engine::Vector3 avatar = h.Find("World/Player")->transform().position();
        engine::Vector3 at = engine::Camera::Main(h.runtime())->WorldToScreenPoint({avatar.x, avatar.y + 0.1f, avatar.z});
        engine::Rect bar = RectOf("UI/MenuBar");
        EXPECT_TRUE(Screen().Contains({at.x, at.y})) << at.x << ", " << at.y;
        EXPECT_GT(at.y, bar.y + bar.height) << "under the menu bar";
        EXPECT_EQ(UiHit({at.x, at.y}), nullptr) << UiHit({at.x, at.y})->name();
        EXPECT_EQ(TappedAt({at.x, at.y}), "Player");
        h.Seconds(2);
        EXPECT_FALSE(h.Find("Rigs/SkyCamera")->activeInHierarchy());

        // The back button, shown only with the sky view where the sky button was, returns alike.
        EXPECT_FALSE(h.Find("Rigs/SkyCamera/Back/Button")->activeInHierarchy());
        TapAt(Centre(RectOf("UI/ButtonS")));
        h.Seconds(2);
        engine::Rect back = RectOf("Rigs/SkyCamera/Back/Button");
        EXPECT_TRUE(Inside(back, Screen()));
        ASSERT_NE(UiHit(Centre(back)), nullptr);
        EXPECT_EQ(UiHit(Centre(back))->name(), "Button");
        TapAt(Centre(back));
        h.Seconds(2);
        EXPECT_FALSE(h.Find("Rigs/SkyCamera")->activeInHierarchy());
        EXPECT_TRUE(h.Find("UI/ButtonS")->activeInHierarchy());
    }
}

// On a fishing trip the menu bar is away and the trip fades the open button's image out: nothing of that
// button (which the touch blocker covers then) may stay in sight. The walk back ends by the fire.
TEST_F(CampfireDetails, AFishingTripHidesTheOpenButtonAndEndsWithTheAvatarInItsPlace) {
    FinishThePrologue();
    h.Input(fmt::format("{} call Game/KaihouLevel KaihouLevel.FishingKaihou", h.now() + 0.05));
    h.Seconds(0.2);
    TapAt(Centre(RectOf("UI/MenuBar/Entries/FishingEntry")));
    double end = h.now() + 30;
    while (!h.Find("UI/FishingHud/CatchButton")->activeInHierarchy() && h.now() < end) h.Frame();
    ASSERT_TRUE(h.Find("Rigs/FishingCamera")->activeInHierarchy());
    ASSERT_TRUE(h.Find("UI/openbutton")->activeInHierarchy());
    for (const auto& item : ui().DrawList()) {
        for (engine::Entity* e = &item.graphic->entity(); e; e = e->parent())
            if (e == h.Find("UI/openbutton")) {
                EXPECT_EQ(item.color.a, 0.0f) << item.graphic->entity().name();
            }
    }

    // Home again, the avatar sits in its own place by the fire, not in front of the flames.
    h.Seconds(3);
    TapAt(Centre(RectOf("UI/FishingHud/StopPanel/StopButton")));
    h.Seconds(10);
    ASSERT_FALSE(h.Find("Rigs/FishingCamera")->activeInHierarchy());
    engine::Vector3 at = h.Find("World/Player")->transform().position();
    engine::Vector3 place = h.Find("World/Markers/FirePlace")->transform().position();
    EXPECT_NEAR(at.x, place.x, 1e-4);
    EXPECT_NEAR(at.y, place.y, 1e-4);
    EXPECT_NEAR(at.z, place.z, 1e-4);
}

// The story's lines are drawn over the menus: the speech canvas sits at sorting order 1 once a line
// has started (0 after a dimmed line), so the menus' canvas lies below both.
TEST_F(CampfireDetails, TheStoryLinesShowAboveTheMenus) {
    h.Seconds(1);
    TapAt(Centre(RectOf("UI/Book/Page1/Close")));  // the prologue's page; its lines follow
    h.Seconds(1.5);
    ASSERT_TRUE(h.Find("Speech/SayPanel")->activeInHierarchy());
    auto indexOf = [&](std::string_view path) {
        auto items = ui().DrawList();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (&items[i].graphic->entity() == h.Find(path)) return static_cast<int>(i);
        return -1;
    };
    int panel = indexOf("Speech/SayPanel");
    for (const char* menu : {"UI/MenuBar", "UI/Companion", "UI/MenuBar/Entries/SettingsEntry/Icon"})
        EXPECT_GT(panel, indexOf(menu)) << menu;

    // The panel lets taps through (it stays in place, transparent, between lines), so it keeps clear of
    // the menu bar's controls: a tap on it answers the line and presses nothing.
    engine::Rect say = RectOf("Speech/SayPanel");
    for (const char* control : {"UI/MenuBar/closebutton", "UI/MenuBar/Entries/FishingEntry", "UI/MenuBar/Entries/ItemEntry",
                                "UI/MenuBar/Entries/ThinkEntry", "UI/MenuBar/Entries/StoryEntry",
                                "UI/MenuBar/Entries/SettingsEntry", "UI/openbutton"}) {
        engine::Rect r = RectOf(control);
        EXPECT_TRUE(r.y + r.height <= say.y || r.y >= say.y + say.height) << control << " lies under the line";
    }
    // The line is typed below the panel's top border (its top 44 of 200 pixels) and inside the panel.
    engine::Rect text = RectOf("Speech/SayPanel/Text");
    EXPECT_LE(text.y + text.height, say.y + say.height * (1 - 44.0f / 200)) << "the line runs into the top border";
    EXPECT_TRUE(Inside(text, say));
    h.Seconds(3);  // the line has typed out
    std::string line = h.Get<engine::Text>("Speech/SayText")->GetText();
    TapAt({say.x + say.width - 60, say.y + 12});  // by the next-tap mark
    h.Seconds(1.5);
    EXPECT_FALSE(h.Find("UI/SettingsDim")->activeInHierarchy()) << "the settings opened under the line";
    EXPECT_NE(h.Get<engine::Text>("Speech/SayText")->GetText(), line) << "the line was not answered";
}

// What a player does by the fire is heard: each step below plays its clip (through its mixer channel)
// within the given time of the tap.
TEST_F(CampfireDetails, ActionsByTheFireMakeTheirSounds) {
    auto& audio = h.runtime().system<engine::AudioSystem>();
    struct Step {
        const char* input;  // relative to now
        double within;
        const char* clip;
    };
    const Step steps[] = {
        {"tap World/Kettle", 2.7, "clip:sip"},
        {"tap World/Marshmallow", 2.8, "clip:munch"},
        {"tap UI/MenuBar/Entries/SettingsEntry", 0.2, "clip:whoosh"},
        {"tap UI/SettingsMenu/Close", 0.2, "clip:whoosh"},
        {"call Game/Book/Page2 PageClose.OpenPage", 0.1, nullptr},
        {"tap UI/Book/Page2/Close", 0.2, "clip:page_turn"},
        {"tap UI/ButtonS", 0.2, "clip:whoosh"},
        {"tap World/Player", 2, nullptr},
        {"call World/Bird Bird.ComeBird", 6, "clip:flap"},  // flies in for 5 s
        {"tap World/Bird", 0.2, "clip:chirp"},  // before the talk is unlocked, too
        {"call World/Plants/Kinomi3 Kinomi.growtoKinomi", 0.6, nullptr},
        {"tap World/Plants/Kinomi3", 0.2, "clip:pop"},
    };
    FinishThePrologue();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.input);
        h.Input(fmt::format("{} {}", h.now() + 0.05, step.input));
        std::set<std::string> heard;
        double end = h.now() + 0.05 + step.within;
        while (h.now() < end) {
            h.Frame();
            for (const auto& voice : audio.Voices()) heard.insert(voice.clip->key());
        }
        if (step.clip) {
            EXPECT_TRUE(heard.count(step.clip)) << fmt::format("heard {}", fmt::join(heard, ", "));
        }
        h.Seconds(0.5);
    }
}

// Every button answers its press with a sound: its own click, or the sound of what it starts. The ones a
// press reaches now are pressed and listened to; the ones behind a closed menu or a hidden panel must
// bind a click. Counts are filled first so that the price gates let every chapter through.
bool BindsAClick(const engine::Button& button) {
    for (const engine::BoundCall& call : button.onClick.bound)
        if (call.component == "AudioSource" && call.operation == "PlayOneShot") return true;
    return false;
}

TEST_F(CampfireDetails, EveryButtonIsHeardWhenPressed) {
    // The catch control shows only while a fish is on the hook, and the catch makes the splash itself.
    const std::set<std::string> soundsOnItsOwn = {"CatchButton"};
    auto& audio = h.runtime().system<engine::AudioSystem>();
    h.Get<game::Counter>("Game/Counter")->scoreKinomi = 999;
    h.Get<game::Counter>("Game/Counter")->scoreFish = 99;
    h.Seconds(1);
    std::vector<std::string> silent;
    int pressed = 0;
    for (engine::Entity* e : h.runtime().scene().AllEntities()) {
        auto* button = e->GetComponent<engine::Button>();
        if (!button || soundsOnItsOwn.count(e->name())) continue;
        std::string where = e->name() + " under " + (e->parent() ? e->parent()->name() : "");
        // Importing the file the export button just wrote would restart the scene under this loop; without
        // it the button only says there is nothing to read.
        if (e->name() == "SaveImport") std::filesystem::remove(h.runtime().config().dataDir + "/emberisle-save.json");
        std::set<std::uint64_t> before;
        for (const auto& voice : audio.Voices()) before.insert(voice.id.serial);
        if (!button->Press()) {
            if (!BindsAClick(*button)) silent.push_back(where);
            continue;
        }
        h.Frame();
        ++pressed;
        bool heard = false;
        for (const auto& voice : audio.Voices()) heard = heard || !before.count(voice.id.serial);
        if (!heard) silent.push_back(where);
        h.Seconds(0.3);
    }
    EXPECT_GT(pressed, 10);
    EXPECT_TRUE(silent.empty()) << fmt::format("{}", fmt::join(silent, "; "));
}

// The item page fills one slot per catalogue entry: a held item shows its picture and answers a tap with
// its description, an item not held leaves its slot empty and still.
TEST_F(CampfireDetails, TheItemPageShowsThePicturesOfWhatIsHeld) {
    FinishThePrologue();
    h.runtime().app().SetScreenSize(540, 960);  // a window of half the canvas's size: the slots scale with it
    h.Input(fmt::format("{} call UI/UI_script StatusWindowStatus.ItemGet3", h.now() + 0.05));
    h.Input(fmt::format("{} call Game/KaihouLevel KaihouLevel.ItemKaihou", h.now() + 0.05));
    h.Input(fmt::format("{} call UI/MenuBar/Entries/ItemEntry Button.Press", h.now() + 0.2));
    h.Seconds(1.5);
    engine::Entity* grid = h.Find("UI/ItemDim/ItemPage/Grid");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->activeInHierarchy());
    ASSERT_EQ(grid->childCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(RectOf(grid->GetChild(i)->Path()).width, 130 * 0.5f, 0.5f) << "slot " << i << " is not its cell's size";
    h.runtime().app().SetScreenSize(1080, 1920);  // taps below are in the canvas's own pixels
    h.Frame();
    const auto& catalogue = h.Get<game::StatusWindowItemDataBase>("UI/UI_script")->GetItemData();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        engine::Entity* face = grid->GetChild(i)->GetChild(0);
        ASSERT_NE(face, nullptr) << "a slot without its face shows nothing";
        auto* image = face->GetComponent<engine::Image>();
        auto* button = face->GetComponent<engine::Button>();
        ASSERT_TRUE(image && button);
        if (i == 3) {
            ASSERT_NE(catalogue[3].GetItemSprite(), nullptr);
            EXPECT_TRUE(image->enabled());
            EXPECT_EQ(image->GetSprite(), catalogue[3].GetItemSprite());
            EXPECT_TRUE(button->interactable);
            std::size_t playing = h.runtime().system<engine::AudioSystem>().Voices().size();
            TapAt(Centre(RectOf(face->Path())));
            EXPECT_GT(h.runtime().system<engine::AudioSystem>().Voices().size(), playing) << "a tap on it clicks";
            // The tap focuses the item, and the page tells what it is.
            ASSERT_FALSE(catalogue[3].GetItemInformation().empty());
            EXPECT_EQ(h.Get<engine::Text>("UI/ItemDim/ItemPage/Information/Text")->GetText(), catalogue[3].GetItemInformation());
        } else if (i != 0) {  // the prologue gives the first item
            EXPECT_FALSE(image->enabled());
            EXPECT_FALSE(button->interactable);
        }
    }
}

// Every menu panel's title is set inside the panel's stitched edge (the dashed line 14 of the picture's
// 300 pixels in from its top), not on it; and the blue note, which the story's hint places in the story
// panel's corner, is a button of its own there, clear of the title and the chapters.
TEST_F(CampfireDetails, PanelTitlesSitInsideTheStitchingAndTheBlueNoteIsAButtonInTheStoryPanel) {
    int titles = 0;
    for (engine::Entity* e : h.runtime().scene().AllEntities()) {
        auto* image = e->GetComponent<engine::Image>();
        engine::Entity* title = e->Find("Title");
        if (!image || !image->sprite || image->sprite->name() != "ui_panel" || !title) continue;
        ++titles;
        engine::Rect panel = h.Get<engine::RectTransform>(e->Path())->ScreenRect();
        engine::Rect box = h.Get<engine::RectTransform>(title->Path())->ScreenRect();
        float glyphTop = box.y + box.height / 2 + static_cast<float>(title->GetComponent<engine::Text>()->fontSize) / 2;
        EXPECT_LT(glyphTop, panel.y + panel.height * (1 - 14.0f / 300) - 4) << e->Path() << "'s title";
    }
    EXPECT_GE(titles, 3);

    engine::Entity* note = h.Find("UI/StoryMenu/BlueNote");
    note->SetActive(true);
    EXPECT_EQ(h.Get<engine::Image>("UI/StoryMenu/BlueNote")->sprite->name(), "ui_button") << "it looks like the other buttons";
    EXPECT_EQ(h.Get<engine::Text>("UI/StoryMenu/BlueNote/Label")->GetText(), "青いメモ");
    engine::Rect at = RectOf("UI/StoryMenu/BlueNote"), menu = RectOf("UI/StoryMenu");
    EXPECT_TRUE(Inside(at, {menu.x + menu.width * 14 / 400, menu.y, menu.width * (1 - 28.0f / 400), menu.height * (1 - 14.0f / 300)}));
    auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (int chapter = 1; chapter <= 6; ++chapter)
        EXPECT_FALSE(overlaps(at, RectOf(fmt::format("UI/StoryMenu/Chapters/Chapter{}", chapter)))) << chapter;
    auto* title = h.Get<engine::Text>("UI/StoryMenu/Title");
    engine::Rect titleBox = RectOf("UI/StoryMenu/Title");
    float titleHalfWidth = static_cast<float>(title->fontSize) * 5 / 2;  // five kana, set square
    EXPECT_GT(at.x, titleBox.x + titleBox.width / 2 + titleHalfWidth);
}

// Night falls on the sea and the island too: their sprites are dimmed to the night's blue while the fire
// and the avatar by it stay bright, and the day lights them again.
TEST_F(CampfireDetails, TheSeaAndTheIslandDimAtNightAndTheFireStaysBright) {
    auto rgb = [&](const char* path) { return h.Get<engine::SpriteRenderer>(path)->GetColor(); };
    const char* dimmed[] = {"World/Sea", "World/Island", "World/Palm", "World/Plants/Kinomi1", "World/Waves"};
    const char* lit[] = {"World/Campfire/Fire", "World/Player/Visual", "World/Kettle"};
    h.Seconds(1);
    ASSERT_TRUE(MatColorController::NightNow);
    for (const char* path : dimmed) {
        EXPECT_LT(rgb(path).r, 0.5f) << path;
        EXPECT_LT(rgb(path).b, 0.8f) << path;
        EXPECT_GT(rgb(path).b, rgb(path).r) << path << " is not blue by night";
    }
    for (const char* path : lit) EXPECT_FLOAT_EQ(rgb(path).r, 1.0f) << path;
    while (MatColorController::NightNow && h.now() < 60) h.Frame();
    h.Seconds(2.1);
    for (const char* path : dimmed) EXPECT_FLOAT_EQ(rgb(path).r, 1.0f) << path << " by day";
}

// A padlocked menu entry answers a tap: it shakes and comes back to its place, it clicks, and a line says
// what opens it; the line goes after a while. Once its chapter opens it, a tap opens it instead.
TEST_F(CampfireDetails, APadlockedEntryShakesClicksAndSaysWhatOpensIt) {
    FinishThePrologue();
    auto& audio = h.runtime().system<engine::AudioSystem>();
    struct Entry {
        const char* path;
        const char* opens;  // a word of the line
    };
    for (const Entry& entry : {Entry{"UI/MenuBar/Entries/FishingEntry", "1話"}, Entry{"UI/MenuBar/Entries/ItemEntry", "2話"}}) {
        SCOPED_TRACE(entry.path);
        engine::Vector3 home = h.Find(entry.path)->transform().localPosition();
        std::size_t voices = audio.Voices().size();
        TapAt(Centre(RectOf(entry.path)));
        EXPECT_GT(audio.Voices().size(), voices) << "no sound";
        bool moved = false;
        for (int i = 0; i < 6; ++i) {
            h.Frame();
            moved = moved || std::fabs(h.Find(entry.path)->transform().localPosition().x - home.x) > 1;
        }
        EXPECT_TRUE(moved) << "no shake";
        ASSERT_TRUE(h.Find("UI/LockHint")->activeInHierarchy());
        EXPECT_NE(h.Get<engine::Text>("UI/LockHint/Text")->GetText().find(entry.opens), std::string::npos);
        h.Seconds(3);
        EXPECT_FALSE(h.Find("UI/LockHint")->activeInHierarchy());
        EXPECT_FLOAT_EQ(h.Find(entry.path)->transform().localPosition().x, home.x);
    }
    h.Input(fmt::format("{} call Game/KaihouLevel KaihouLevel.FishingKaihou", h.now() + 0.05));
    h.Seconds(0.2);
    TapAt(Centre(RectOf("UI/MenuBar/Entries/FishingEntry")));
    h.Frame();
    EXPECT_FALSE(h.Find("UI/LockHint")->activeInHierarchy()) << "an open entry is no longer padlocked";
    EXPECT_TRUE(h.Find("UI/FadePanel")->activeSelf()) << "the fishing trip did not start";
}

// The props by the fire as a player sees them: each sprite's rectangle on the screen through the main
// camera, and whether any UI drawn now (visible, not fully transparent) lies over any part of it.
struct IslandProp {
    const char* path;    // the entity whose sprite shows it
    const char* tapped;  // the name a tap on it reaches, or null where it takes no taps
};
const IslandProp kIslandProps[] = {{"World/Player/Visual", "Player"},       {"World/Campfire/Fire", nullptr},
                                   {"World/Plants/Kinomi1", "Kinomi1"},     {"World/Plants/Kinomi2", "Kinomi2"},
                                   {"World/Plants/Kinomi3", "Kinomi3"},     {"World/Kettle", "Kettle"},
                                   {"World/Marshmallow", "Marshmallow"},    {"World/Radio", "Radio"}};

struct IslandView : CampfireDetails {
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // The drawn UI that covers part of the rectangle, by name. The story's line panel comes and goes with
    // the lines (the prologue's run now) and is left out.
    std::vector<std::string> Covering(const engine::Rect& r) {
        std::vector<std::string> over;
        for (const auto& item : ui().DrawList()) {
            std::string path = item.graphic->entity().Path();
            if (item.color.a > 0 && Overlap(item.screenRect, r) && path.rfind("Speech/", 0) != 0) over.push_back(path);
        }
        return over;
    }
    void CloseTheProloguePage() { FinishThePrologue(); }
};

// Turned to landscape, the island view shows every prop by the fire whole on the screen, clear of the menu
// bar, the status and every other panel shown by default, and a tap on each still reaches it; portrait
// keeps its view.
TEST_F(IslandView, LandscapeShowsThePropsClearOfTheMenus) {
    CloseTheProloguePage();
    engine::Camera* camera = engine::Camera::Main(h.runtime());
    const engine::Vector3 portraitAt = camera->transform().position();
    TurnTo(engine::ScreenOrientation::LandscapeLeft);
    h.Seconds(2);  // any blend to the landscape view is over
    for (const IslandProp& prop : kIslandProps) {
        SCOPED_TRACE(prop.path);
        engine::Rect r = OnScreen(prop.path);
        EXPECT_TRUE(Inside(r, Screen())) << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
        std::vector<std::string> over = Covering(r);
        EXPECT_TRUE(over.empty()) << fmt::format("under {}", fmt::join(over, ", "));
    }
    for (const IslandProp& prop : kIslandProps) {
        if (!prop.tapped) continue;
        SCOPED_TRACE(prop.path);
        engine::Vector2 at = Centre(OnScreen(prop.path));
        EXPECT_EQ(TappedAt(at), prop.tapped) << "at " << at.x << ", " << at.y;
        h.Seconds(4);  // the avatar's drink, snack or harvest is over
    }

    TurnTo(engine::ScreenOrientation::Portrait);
    h.Seconds(2);
    engine::Vector3 back = camera->transform().position();
    EXPECT_NEAR(back.x, portraitAt.x, 1e-4);
    EXPECT_NEAR(back.y, portraitAt.y, 1e-4);
    EXPECT_NEAR(back.z, portraitAt.z, 1e-4);
}

// The sky view at night is the starry one, which looks further up; at dawn it settles back to the day's
// sky view, and a tap on the avatar still ends it.
TEST_F(IslandView, TheSkyViewAtNightLooksUpAtTheStars) {
    CloseTheProloguePage();
    double end = h.now() + 2 * kCycle;
    while (!MatColorController::NightNow && h.now() < end) h.Frame();  // the prologue may have talked till day
    engine::Entity* starry = h.Find("Rigs/SkyCamera/SkyStarCamera");
    TapAt(Centre(RectOf("UI/ButtonS")));
    h.Seconds(2);
    ASSERT_TRUE(MatColorController::NightNow);
    EXPECT_TRUE(starry->activeInHierarchy());
    engine::Vector3 night = engine::Camera::Main(h.runtime())->forward();
    EXPECT_NEAR(engine::Dot(night, starry->transform().forward()), 1.0f, 1e-4) << "not at the starry rig";

    while (MatColorController::NightNow && h.now() < end) h.Frame();
    h.Seconds(2);  // dawn, and the blend back to the day's sky view
    EXPECT_FALSE(MatColorController::NightNow);
    EXPECT_FALSE(starry->activeInHierarchy());
    ASSERT_TRUE(h.Find("Rigs/SkyCamera")->activeInHierarchy());
    EXPECT_GT(night.y, engine::Camera::Main(h.runtime())->forward().y) << "the night view looks no higher";

    engine::Vector3 avatar = h.Find("World/Player")->transform().position();
    engine::Vector3 at = engine::Camera::Main(h.runtime())->WorldToScreenPoint({avatar.x, avatar.y + 0.1f, avatar.z});
    EXPECT_EQ(TappedAt({at.x, at.y}), "Player");
    h.Seconds(2);
    EXPECT_FALSE(h.Find("Rigs/SkyCamera")->activeInHierarchy());
    EXPECT_FALSE(starry->activeInHierarchy());
}

// The stars and the moon are drawn at night only: gone through the day, back after dusk, and hidden by
// the rain whenever it falls.
TEST_F(CampfireDetails, TheStarsAndTheMoonShowOnlyAtNight) {
    auto starsDrawn = [&] {
        int drawn = 0;
        for (const engine::SpriteDraw& s : engine::BuildRenderList(h.runtime()).sprites) {
            std::string name = std::filesystem::path(s.texture).stem().string();
            drawn += (name == "stars" || name == "moon") && s.color.a > 0;
        }
        return drawn;
    };
    struct Moment {
        double at;
        bool night;
        bool shown;
    };
    const double dawn = 0.12 * kCycle, dusk = 0.60 * kCycle;
    const Moment moments[] = {{2, true, true},          {dawn + 4, false, false}, {(dawn + dusk) / 2, false, false},
                              {dusk - 0.5, false, false}, {dusk + 3.5, true, true}, {kFirstDayEnd + 1, true, false},
                              {kCycle + 2, true, false}};
    for (const Moment& m : moments) {
        h.RunUntil(m.at);
        SCOPED_TRACE(fmt::format("at {} s", m.at));
        ASSERT_EQ(MatColorController::NightNow, m.night);
        if (m.shown) EXPECT_EQ(starsDrawn(), 28) << "every star field and the moon";
        else EXPECT_EQ(starsDrawn(), 0);
    }
    EXPECT_TRUE(MatColorController::RainNow);
}

// The landscape view leaves no bare background: its bottom corners still meet the sea and its top edge
// the sky.
TEST_F(IslandView, TheLandscapeViewIsSeaBelowAndSkyAbove) {
    TurnTo(engine::ScreenOrientation::LandscapeLeft);
    h.Frame();
    engine::Camera* camera = engine::Camera::Main(h.runtime());
    const engine::Vector3 eye = camera->transform().position();
    auto meet = [&](float sx, float sy, float z) {
        float ty = std::tan(camera->fieldOfView * 3.14159265f / 360), tx = ty * 1920.0f / 1080;
        engine::Vector3 d = camera->transform().rotation() * engine::Vector3{sx * tx, sy * ty, 1};
        float k = (z - eye.z) / d.z;
        return engine::Vector2{eye.x + d.x * k, eye.y + d.y * k};
    };
    engine::Bounds sea = h.Get<engine::SpriteRenderer>("World/Sea")->bounds();
    for (float sx : {-1.0f, 1.0f}) {
        engine::Vector2 at = meet(sx, -1, sea.center.z);
        EXPECT_GE(at.y, sea.center.y - sea.size.y / 2) << "below the sea at corner " << sx;
        EXPECT_LE(std::fabs(at.x), sea.size.x / 2) << "beside the sea at corner " << sx;
    }
    engine::Vector3 sky = h.Find("Sky")->transform().position();
    engine::Vector2 band = h.Get<engine::SkyRenderer>("Sky")->size;
    for (float sx : {-1.0f, 0.0f, 1.0f}) {
        engine::Vector2 at = meet(sx, 1, sky.z);
        EXPECT_GE(at.y, sky.y - band.y / 2) << "the top edge sees under the sky";
        EXPECT_LE(at.y, sky.y + band.y / 2) << "the top edge sees over the sky";
    }
}

}  // namespace
