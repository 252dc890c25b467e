// A scripted player for the game's pace: from an empty save it harvests every ripe plant it has the
// stamina for, reads each chapter as soon as its price is there, fishes for the shop's item, buys it,
// takes the blue note and plays each exploration scene, until the credits. It plays either in one
// sitting or in sessions of a few minutes some hours apart (the wall clock moves on between them, so the
// time away is credited as stamina), and it notes when something new happened: a nut or a fish, a bud,
// a chapter or a scene, the rain coming or going, the visiting bird arriving or leaving.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Log.hpp"
#include "engine/reflect/NumberText.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "game/activities/Kinomi.hpp"
#include "game/core/Counter.hpp"
#include "game/progression/KaihouLevel.hpp"
#include "game/sky/MatColorController.hpp"
#include "tests/content/story/StoryPlay.hpp"

namespace storyplay {

struct Pace {
    double firstNut = -1;     // seconds of play until each, -1 where it did not come
    double chapter1 = -1;
    double credits = -1;
    double longestQuiet = 0;  // the longest stretch of play in which nothing new happened
    double quietFrom = 0;     // where that stretch began
    int sessions = 0;
};

class PacingPlayer {
public:
    // `sessionSeconds` 0 plays in one sitting; otherwise sessions of that length, `hoursApart` apart.
    PacingPlayer(std::uint64_t seed, double sessionSeconds, double hoursApart, std::string dataDir)
        : seed_(seed), sessionSeconds_(sessionSeconds), hoursApart_(hoursApart), dataDir_(std::move(dataDir)) {
        std::filesystem::remove_all(dataDir_);
    }

    // Plays until the credits or `playLimit` seconds of play.
    Pace Run(double playLimit) {
        while (pace_.credits < 0 && played_ < playLimit) Session(playLimit);
        Noticed(played_);  // the stretch up to the end counts too
        return pace_;
    }

private:
    static constexpr double kNeedHpHarvest = 10;
    static constexpr double kNeedHpFishing = 15;
    static constexpr int kShopFish = 3;

    engine::test::Harness& h() { return run_->h(); }
    game::Counter& counter() { return *h().Get<game::Counter>("Game/Counter"); }
    int storyLv() { return h().Get<game::KaihouLevel>("Game/KaihouLevel")->storyLv; }
    double Now() { return sessionStart_ + h().now(); }
    bool Shown(const std::string& path) {
        engine::Entity* e = h().Find(path);
        return e && e->activeInHierarchy();
    }
    bool Pressable(const std::string& path) {
        auto* b = h().Get<engine::Button>(path);
        return b && b->interactable && Shown(path);
    }
    void Tap(const std::string& path, double settle = 0.4) {
        run_->At(0.1, "tap " + path);
        Seconds(0.1 + settle);
    }
    void Seconds(double s) {
        double end = h().now() + s;
        while (h().now() < end) Frame();
    }
    void Frame() {
        h().Frame();
        Watch();
    }

    // The wall clock of a session: sessions `hoursApart_` apart, each starting in the evening.
    std::string Clock() const {
        double hours = 20 + pace_.sessions * hoursApart_;
        int day = 23 + static_cast<int>(hours / 24);
        double h = hours - 24 * static_cast<int>(hours / 24);
        int hh = static_cast<int>(h), mm = static_cast<int>((h - hh) * 60);
        return fmt::format("2026-12-{:02}T{:02}:{:02}:00+09:00", day, hh, mm);
    }

    void Session(double playLimit) {
        run_ = std::make_unique<Play>(Island(dataDir_, Clock(), seed_ * 1000 + pace_.sessions));
        sessionStart_ = played_;
        engine::LogSinkToken sink = engine::AddLogSink([this](std::string_view line) { OnLog(line); });
        if (!run_->Load("campfire")) {
            played_ = playLimit;
            return;
        }
        ++pace_.sessions;
        Seconds(0.5);
        double end = sessionSeconds_ > 0 ? std::min(playLimit, played_ + sessionSeconds_) : playLimit;
        while (Now() < end && pace_.credits < 0) Step();
        played_ = Now();
        if (std::getenv("EMBERISLE_PACING_TRACE"))
            std::printf("session %d at %.0f s: level %d, nuts %d, fish %d, hp %.0f, scene %s, fishing %d/%d\n", pace_.sessions, played_,
                        storyLv(), counter().scoreKinomi, counter().scoreFish, counter().hp, run_->scene().c_str(),
                        Shown("UI/MenuBar/Entries/FishingEntry"), Pressable("UI/MenuBar/Entries/FishingEntry"));
        run_->At(0.05, "quit");
        h().Seconds(0.1);
        sink = engine::LogSinkToken{};  // before the runtime goes: its last lines need no clock
        run_.reset();
    }

    // One decision, as a player makes it, then at least one frame.
    void Step() {
        if (run_->scene() != "campfire") return Explore();
        if (Talking()) return Answer();
        if (Shown("UI/FadePanel")) return Frame();  // a sequence runs; taps are blocked
        if (ReadAffordableChapter() || TakeBlueNote() || BuyShopItem()) return;
        if (HarvestRipePlant()) return;
        if (GoFishing()) return;
        Seconds(0.5);
    }

    bool Talking() {
        engine::Flowchart* story = run_->story();
        return story && (story->HasExecutingBlocks() || run_->Var("TalkingNow"));
    }
    void Answer() {
        auto* page = h().Get<engine::CanvasGroup>("UI/Book/Page1");
        if (!run_->Var("pushStart") && page && page->alpha > 0.99f) {
            Seconds(1);
            run_->At(0.05, "press Submit");  // the picture-book page: its close button has the focus
            Seconds(0.5);
            return;
        }
        run_->each = [this] { Watch(); };
        run_->Talk(120);
        Frame();
    }

    void Explore() {
        std::string scene = run_->scene();
        run_->each = [this] { Watch(); };
        if (scene == "explore_walk") PlayWalk(*run_);
        else if (scene == "explore_dance") PlayDance(*run_);
        else if (scene == "explore_puzzle") PlayPuzzle(*run_);
        else if (scene == "explore_sea") PlaySea(*run_);
        else Frame();
        Watch();
    }

    int Price(const std::string& label) {
        auto* text = h().Get<engine::Text>(label);
        long long price = 0;
        return text && engine::ParseInt64(text->GetText(), price) ? static_cast<int>(price) : 1 << 30;
    }

    bool ReadAffordableChapter() {
        for (int n = 1; n <= 6; ++n) {
            std::string chapter = "UI/StoryMenu/Chapters/Chapter" + std::to_string(n);
            engine::Entity* card = h().Find(chapter);
            if (!card || !card->activeSelf()) continue;
            engine::Entity* reread = h().Find(chapter + "/Opened/Reread");
            if (reread && reread->activeSelf()) continue;  // paid already
            if (counter().scoreKinomi < Price(chapter + "/Offer/PriceButton/Price")) return false;
            Tap("UI/MenuBar/Entries/StoryEntry", 0.6);
            if (!Shown(chapter + "/Opened")) Tap(chapter + "/Offer/PriceButton");
            Tap(chapter + "/Opened/Read", 0.2);
            if (n == 1 && pace_.chapter1 < 0) pace_.chapter1 = Now();
            Answer();
            if (run_->scene() == "campfire" && Shown("UI/StoryMenu")) Tap("UI/StoryMenu/Close", 0.6);
            return true;
        }
        return false;
    }

    bool TakeBlueNote() {
        engine::Entity* note = h().Find("UI/StoryMenu/BlueNote");
        if (!note || !note->activeSelf() || storyLv() >= 6) return false;
        Tap("UI/MenuBar/Entries/StoryEntry", 0.6);
        Tap("UI/StoryMenu/BlueNote", 0.2);
        Answer();
        Tap("UI/StoryMenu/Close", 0.6);
        return true;
    }

    bool ShopItemOwned() {
        engine::Entity* owned = h().Find("UI/StoryMenu/Shop/Item1/Owned");
        return owned && owned->activeSelf();
    }
    bool BuyShopItem() {
        if (ShopItemOwned() || counter().scoreFish < kShopFish || storyLv() < 1) return false;
        Tap("UI/MenuBar/Entries/StoryEntry", 0.6);
        if (!Shown("UI/StoryMenu/Shop/Item1/Bought")) Tap("UI/StoryMenu/Shop/Item1/Offer/PriceButton");
        Tap("UI/StoryMenu/Shop/Item1/Bought/Take", 0.2);
        Answer();
        Tap("UI/StoryMenu/Close", 0.6);
        return true;
    }

    bool HarvestRipePlant() {
        for (int i = 1; i <= 3; ++i) {
            std::string plant = "World/Plants/Kinomi" + std::to_string(i);
            if (h().Get<game::Kinomi>(plant)->canGetKinomi && counter().hp > kNeedHpHarvest) {
                Tap(plant, 0.6);
                return true;
            }
        }
        return false;
    }

    // One trip to the shore for the shop's fish, while the stamina leaves enough for a harvest after.
    bool GoFishing() {
        if (ShopItemOwned() || counter().scoreFish >= kShopFish) return false;
        if (!Pressable("UI/MenuBar/Entries/FishingEntry") || counter().hp < kNeedHpFishing + 2 * kNeedHpHarvest) return false;
        Tap("UI/MenuBar/Entries/FishingEntry");
        int before = counter().scoreFish;
        double end = h().now() + 120;
        while (counter().scoreFish == before && counter().hp > kNeedHpFishing && h().now() < end) {
            if (Shown("UI/FishingHud/CatchButton")) Tap("UI/FishingHud/CatchButton", 0.2);
            else Frame();
        }
        while (!Pressable("UI/FishingHud/StopPanel/StopButton") && h().now() < end) Frame();
        Tap("UI/FishingHud/StopPanel/StopButton");
        Seconds(8);
        return true;
    }

    // What a player notices, from the counts and the game's state.
    void Watch() {
        double now = Now();
        if (auto* c = h().Get<game::Counter>("Game/Counter")) {
            if (c->scoreKinomi > lastNuts_ && pace_.firstNut < 0) pace_.firstNut = now;
            if (c->scoreKinomi > lastNuts_ || c->scoreFish > lastFish_) Noticed(now);
            lastNuts_ = c->scoreKinomi;
            lastFish_ = c->scoreFish;
            int lv = storyLv();
            if (lv != lastStoryLv_) Noticed(now);
            lastStoryLv_ = lv;
        }
        if (run_->scene() != lastScene_) Noticed(now);
        lastScene_ = run_->scene();
        if (game::SkyColor::MatColorController::RainNow != lastRain_) Noticed(now);
        lastRain_ = game::SkyColor::MatColorController::RainNow;
    }
    void OnLog(std::string_view line) {
        if (line == "きのみがなるよ" || line == "鳥が飛んでくる" || line == "鳥さようなら") Noticed(Now());
        if (line == "credits end" && pace_.credits < 0) pace_.credits = Now();
    }
    void Noticed(double now) {
        if (now - lastNew_ > pace_.longestQuiet) {
            pace_.longestQuiet = now - lastNew_;
            pace_.quietFrom = lastNew_;
        }
        lastNew_ = now;
    }

    std::uint64_t seed_;
    double sessionSeconds_;
    double hoursApart_;
    std::string dataDir_;
    std::unique_ptr<Play> run_;
    Pace pace_;
    double played_ = 0;
    double sessionStart_ = 0;
    double lastNew_ = 0;
    int lastNuts_ = 0, lastFish_ = 0, lastStoryLv_ = 0;
    std::string lastScene_;
    bool lastRain_ = false;
};

}  // namespace storyplay
