// Plays the story content as a player would, on the real scenes and stories: a talk helper that answers
// each spoken line with a tap once its next-tap icon is fully shown, and the play of each exploration.
#pragma once

#include <filesystem>
#include <fmt/format.h>
#include <cstdint>
#include <functional>
#include <unistd.h>
#include <gtest/gtest.h>
#include <string>

#include "engine/story/Flowchart.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "game/GameTypes.hpp"
#include "tests/support/Harness.hpp"

namespace storyplay {

namespace fs = std::filesystem;

// A content folder built from links to the real content, with content/story/main.json replaced by
// `story` (for the broken-reference test).
inline std::string MakeContent(const std::string& name, const std::string& story) {
    fs::path real = EMBERISLE_CONTENT_DIR;
    fs::path dir = fs::temp_directory_path() / ("emberisle-story-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "story");
    for (const char* linked : {"art", "sounds", "scenes", "anim", "audio", "materials", "profiles"}) {
        if (fs::exists(real / linked)) fs::create_directory_symlink(real / linked, dir / linked);
    }
    for (const auto& e : fs::directory_iterator(real / "story")) {
        if (e.path().filename() != "main.json") fs::create_symlink(e.path(), dir / "story" / e.path().filename());
    }
    std::FILE* f = std::fopen((dir / "story" / "main.json").c_str(), "wb");
    std::fwrite(story.data(), 1, story.size(), f);
    std::fclose(f);
    return dir.string();
}

inline engine::RuntimeConfig Config(const std::string& contentDir) {
    engine::RuntimeConfig config;
    config.contentDir = contentDir;
    config.generatedDir = EMBERISLE_GENERATED_DIR;
    return config;
}

// The real content with a settings store in `dataDir`, the wall clock at `now` and a seed for the
// weather: the game as a player starts it.
inline engine::RuntimeConfig Island(const std::string& dataDir, const std::string& now, std::uint64_t seed) {
    engine::RuntimeConfig config = Config(EMBERISLE_CONTENT_DIR);
    config.dataDir = dataDir;
    config.now = now;
    config.seed = seed;
    return config;
}

// A point of the screen where a tap lands on nothing but the open sea and the sky, left of every panel:
// it answers a spoken line without touching anything else.
inline constexpr const char* kAnswerTap = "tap-screen 20 1000";

class Play {
public:
    // The real content, its settings store in memory.
    Play() : Play(Config(EMBERISLE_CONTENT_DIR)) {}
    explicit Play(const engine::RuntimeConfig& config) : content_(config.contentDir), h_(game::RegisterAllTypes, config) {}

    engine::test::Harness& h() { return h_; }
    bool Load(const std::string& scene) { return h_.LoadFile(content_ + "/scenes/" + scene + ".json"); }
    const std::string& scene() { return h_.runtime().sceneName(); }

    // The campfire keeps its story under "Game"; the exploration scenes at the root.
    engine::Flowchart* story() {
        auto* f = h_.Get<engine::Flowchart>("Story");
        return f ? f : h_.Get<engine::Flowchart>("Game/Story");
    }
    bool Var(const std::string& name) { return story() && story()->GetBooleanVariable(name); }
    float Float(const std::string& name) { return story() ? story()->GetFloatVariable(name) : 0.0f; }
    float Air() {
        auto* s = h_.Get<engine::Slider>("UI/AirGauge");
        return s ? s->value() : -1.0f;
    }

    void At(double delay, const std::string& line) { h_.Input(fmt::format("{:.4f} {}", h_.now() + delay, line)); }

    // Runs frames while the story talks, answering each line once its icon has fully faded in, until the
    // story has no running block (or the scene changed), at most `seconds`.
    void Talk(double seconds = 60) {
        std::string start = scene();
        double end = h_.now() + seconds;
        h_.Frame();
        while (h_.now() < end) {
            if (scene() != start) return;
            if (each) each();
            auto* icon = h_.Get<engine::Image>(IconPath());
            if (icon && icon->GetAlpha() >= 0.999f && h_.Find(IconPath())->activeInHierarchy()) At(0.001, kAnswerTap);
            else if (!story() || !story()->HasExecutingBlocks()) return;
            h_.Frame();
        }
        ADD_FAILURE() << "the story was still talking after " << seconds << " s in " << scene();
    }
    // Like Talk, but until the scene has changed to `next` (a transition and a load at the end).
    void TalkUntilScene(const std::string& next, double seconds = 60) {
        double end = h_.now() + seconds;
        while (scene() != next && h_.now() < end) {
            Talk(end - h_.now());
            if (scene() != next) h_.Frame();
        }
        ASSERT_EQ(scene(), next);
        h_.Frame();  // the new scene's first frame: its start steps
    }
    // Like Talk, until the scene `next` has been loaded again (its story logs its arrival).
    void TalkUntilArrival(const std::string& next, double seconds = 60) {
        std::string line = "到着: " + next;
        int before = h_.log().Count(line);
        double end = h_.now() + seconds;
        while (h_.log().Count(line) == before && h_.now() < end) {
            Talk(end - h_.now());
            h_.Frame();
        }
        ASSERT_GT(h_.log().Count(line), before);
    }
    // Holds an axis for `seconds`, then releases it.
    void Walk(const std::string& axis, double value, double seconds) {
        At(0, fmt::format("axis {} {}", axis, value));
        At(seconds, fmt::format("axis {} 0", axis));
        h_.Seconds(seconds + 0.1);
    }

    // Runs every frame of Talk, to watch what the player sees while the story talks.
    std::function<void()> each;

    // The speech UI that is on: the campfire's, or in an exploration scene the split view's while it is
    // shown.
    std::string IconPath() {
        if (h_.Find("Speech")) return "Speech/SayPanel/Next";
        engine::Entity* sub = h_.Find("SaySub");
        return sub && sub->activeInHierarchy() ? "SaySub/Panel/NextTap" : "Say/Panel/NextTap";
    }

private:
    std::string content_;
    engine::test::Harness h_;
};

}  // namespace storyplay

namespace storyplay {

// The walk: into the first sunlit patch, on to the well, inspect it, and back along the way home.
// Returns with the campfire loaded.
inline void PlayWalk(Play& p) {
    p.Talk();  // the arrival
    p.Walk("Vertical", 1, 1.8);
    p.h().Seconds(0.5);
    p.Walk("Vertical", 1, 3.1);
    p.At(0, "press Submit");
    p.Talk();
    p.Walk("Vertical", -1, 6.3);
    p.TalkUntilScene("campfire");
}

// The dance: onto the stage, Submit, then left, down, right, up with ディア dancing along.
inline void PlayDance(Play& p) {
    p.Talk();
    p.Walk("Vertical", 1, 1.4);
    p.At(0, "press Submit");
    p.Talk();
    const char* buttons[] = {"Left", "Down", "Right", "Up"};
    for (int i = 0; i < 4; ++i) p.At(0.2 * (i + 1), std::string("tap UI/DancePage/") + buttons[i]);
    p.h().Seconds(1);
    p.TalkUntilScene("campfire");
}

// The riddle: the cross of stones 2, 4, 5, 6 and 8 opens the chest.
inline void PlayPuzzle(Play& p) {
    p.Talk();
    for (int n : {2, 4, 5, 6, 8}) p.At(0.1 * n, "tap UI/Stones/Stone" + std::to_string(n));
    p.h().Seconds(1);
    p.TalkUntilScene("campfire");
}

// The seabed: through the light shafts to the key, Submit.
inline void PlaySea(Play& p) {
    p.Talk();
    p.Walk("Vertical", 1, 4.6);
    p.Walk("Horizontal", 1, 1.0);
    p.At(0, "press Submit");
    p.TalkUntilScene("campfire");
}

}  // namespace storyplay
