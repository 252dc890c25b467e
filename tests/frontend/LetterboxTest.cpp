#include <gtest/gtest.h>

#include "frontend/FramePacer.hpp"
#include "frontend/Letterbox.hpp"

using frontend::CursorMapping;
using frontend::FitPicture;
using frontend::PixelBox;

TEST(Letterbox, PictureKeepsItsAspectInAnyWindow) {
    struct Case {
        int w, h;
        engine::ScreenOrientation o;
        PixelBox expected;
    } cases[] = {
        {405, 720, engine::ScreenOrientation::Portrait, {0, 0, 405, 720}},        // exact
        {805, 720, engine::ScreenOrientation::Portrait, {200, 0, 405, 720}},      // bars left and right
        {405, 920, engine::ScreenOrientation::Portrait, {0, 100, 405, 720}},      // bars above and below
        {720, 405, engine::ScreenOrientation::LandscapeLeft, {0, 0, 720, 405}},   // turned
        {405, 720, engine::ScreenOrientation::LandscapeLeft, {0, 246, 405, 228}}, // landscape in a tall window
        {0, 720, engine::ScreenOrientation::Portrait, {0, 0, 0, 0}},              // minimised
    };
    for (const Case& c : cases) {
        PixelBox got = FitPicture(c.w, c.h, frontend::PictureAspect(c.o));
        EXPECT_EQ(got, c.expected) << c.w << "x" << c.h << " -> " << got.x << "," << got.y << " " << got.width << "x"
                                   << got.height;
    }
}

// A window left, or turned, in the other orientation than the game's comes back turned to it: leaving
// fullscreen in landscape gives a landscape window, not a portrait one with a small picture.
TEST(Letterbox, AWindowSizeTurnsToTheGamesOrientation) {
    using engine::ScreenOrientation;
    struct Case {
        int w, h;
        ScreenOrientation orientation;
        int wantW, wantH;
    };
    const Case cases[] = {{405, 720, ScreenOrientation::LandscapeLeft, 720, 405},
                          {720, 405, ScreenOrientation::LandscapeLeft, 720, 405},
                          {720, 405, ScreenOrientation::Portrait, 405, 720},
                          {405, 720, ScreenOrientation::Portrait, 405, 720},
                          {600, 600, ScreenOrientation::Portrait, 600, 600}};
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        frontend::TurnWindowSize(w, h, c.orientation);
        EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, CursorLandsInScreenPixelsFromTheBottomLeftOfThePicture) {
    // A window of 805x720 with the picture in the middle, on a display of double density.
    CursorMapping m{805, 720, 1610, 1440, FitPicture(1610, 1440, frontend::PictureAspect(engine::ScreenOrientation::Portrait))};
    ASSERT_EQ(m.picture, (PixelBox{400, 0, 810, 1440}));
    engine::Vector2 p;
    // The window's top left corner of the picture is the screen's top left: (0, height).
    EXPECT_TRUE(frontend::CursorToScreen(m, 200, 0, p));
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 1440);
    EXPECT_TRUE(frontend::CursorToScreen(m, 402.5, 360, p));
    EXPECT_FLOAT_EQ(p.x, 405);
    EXPECT_FLOAT_EQ(p.y, 720);
    // In the left bar: no touch, and the point is held at the picture's edge.
    EXPECT_FALSE(frontend::CursorToScreen(m, 50, 700, p));
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 40);
}

TEST(FramePacer, DeadlinesFollowThePeriodWithoutCatchUpBursts) {
    using Clock = frontend::FramePacer::Clock;
    auto period = frontend::FramePacer::Period(30);
    EXPECT_NEAR(std::chrono::duration<double>(period).count(), 1.0 / 30, 1e-9);
    EXPECT_EQ(frontend::FramePacer::Period(-1), frontend::FramePacer::Period(60));
    Clock::time_point t0{};
    // On time: the next deadline is one period on, even if the frame ended early or a little late.
    EXPECT_EQ(frontend::FramePacer::NextDeadline(t0, t0 + period / 2, period), t0 + period);
    EXPECT_EQ(frontend::FramePacer::NextDeadline(t0, t0 + period * 3 / 2, period), t0 + period);
    // A long stall: the schedule restarts from now instead of running frames back to back.
    EXPECT_EQ(frontend::FramePacer::NextDeadline(t0, t0 + period * 5, period), t0 + period * 5);
}
