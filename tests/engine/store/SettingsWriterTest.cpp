// The writer thread's promises: a newer text replaces one still waiting and none overtakes another; the
// runtime waits for it on the frame that delivers quit and when it is destroyed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/store/SettingsStore.hpp"
#include "tests/support/Harness.hpp"

namespace engine {
namespace {

// Keeps the texts it is given; each save takes `delay` and can be held at its start until released.
class SlowStorage final : public SettingsStorage {
public:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> saved;
        bool holding = false, entered = false;
        std::atomic<int> savesDone{0};
    };
    SlowStorage(Shared& shared, std::chrono::milliseconds delay) : shared_(shared), delay_(delay) {}

    std::string Describe() const override { return "slow storage"; }
    ReadStatus Load(std::string&, std::string&) override { return ReadStatus::Missing; }
    bool SetAside(std::string&, std::string&) override { return false; }
    bool Save(const std::string& text, std::string&) override {
        {
            std::unique_lock<std::mutex> lock(shared_.mutex);
            shared_.entered = true;
            shared_.changed.notify_all();
            shared_.changed.wait(lock, [this] { return !shared_.holding; });
        }
        std::this_thread::sleep_for(delay_);
        std::lock_guard<std::mutex> lock(shared_.mutex);
        shared_.saved.push_back(text);
        ++shared_.savesDone;
        return true;
    }

private:
    Shared& shared_;
    std::chrono::milliseconds delay_;
};

std::string ScoreIn(const std::string& text) {
    SettingEntries entries;
    std::string why;
    if (!SettingsFromText(text, entries, why)) return "unreadable";
    auto it = entries.find("ScoreKinomi");
    return it == entries.end() ? "none" : std::to_string(std::get<int>(it->second));
}

TEST(SettingsWriter, ANewerTextReplacesOneStillWaitingAndNoneOvertakes) {
    SlowStorage::Shared shared;
    shared.holding = true;
    SettingsStore store(std::make_unique<SlowStorage>(shared, std::chrono::milliseconds(0)), SaveMode::WriterThread);
    ASSERT_EQ(store.mode(), SaveMode::WriterThread);
    store.SetInt("ScoreKinomi", 1);
    ASSERT_TRUE(store.Flush());
    {
        // The writer has taken the first text and is held inside its save.
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.changed.wait(lock, [&] { return shared.entered; });
    }
    for (int score : {2, 3, 4}) {
        store.SetInt("ScoreKinomi", score);
        ASSERT_TRUE(store.Flush());  // returns while the writer is held
    }
    EXPECT_EQ(shared.savesDone.load(), 0);
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.holding = false;
    }
    shared.changed.notify_all();
    ASSERT_TRUE(store.WaitForWrites());
    std::vector<std::string> scores;
    for (const auto& text : shared.saved) scores.push_back(ScoreIn(text));
    EXPECT_EQ(scores, (std::vector<std::string>{"1", "4"}));
    // Nothing changed since: a flush hands nothing over.
    ASSERT_TRUE(store.Flush());
    ASSERT_TRUE(store.WaitForWrites());
    EXPECT_EQ(shared.saved.size(), 2u);
}

// The writer copies into the memory of copies it has written or that still wait: whatever keys were
// added, dropped or changed in between, the text that lands holds exactly the store's values.
TEST(SettingsWriter, EachTextHoldsExactlyTheValuesOfItsFlushWhateverCameBefore) {
    SlowStorage::Shared shared;
    SettingsStore store(std::make_unique<SlowStorage>(shared, std::chrono::milliseconds(0)), SaveMode::WriterThread);
    ASSERT_EQ(store.mode(), SaveMode::WriterThread);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool held;  // flushed while the writer is held and a copy waits, which the flush brings up to date
    };
    const Step steps[] = {
        {"first keys", [&] { store.SetInt("b", 1); store.SetString("c", "text"); store.SetFloat("e", 0.5f); }, false},
        {"a key before all", [&] { store.SetInt("a", 2); }, false},
        {"a key dropped, a text longer", [&] { store.DeleteKey("b"); store.SetString("c", "a longer text than before"); }, false},
        {"a key after all, a type changed", [&] { store.SetInt("z", 3); store.SetInt("c", 4); }, false},
        {"while one waits: keys dropped and added", [&] { store.DeleteKey("a"); store.SetInt("d", 5); }, true},
        {"while one waits: all but one dropped", [&] { store.DeleteKey("c"); store.DeleteKey("d"); store.DeleteKey("e"); }, true},
        {"everything dropped", [&] { store.DeleteAll(); }, false},
        {"back again", [&] { store.SetInt("b", 6); store.SetString("y", "again"); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.held) {
            // A first flush is taken by the writer and held, so the step's own flush waits behind it.
            {
                std::lock_guard<std::mutex> lock(shared.mutex);
                shared.holding = true;
                shared.entered = false;
            }
            store.SetInt("held", static_cast<int>(shared.saved.size()));
            ASSERT_TRUE(store.Flush());
            {
                std::unique_lock<std::mutex> lock(shared.mutex);
                shared.changed.wait(lock, [&] { return shared.entered; });
            }
            store.SetInt("between", 1);
            ASSERT_TRUE(store.Flush());  // waits; the step's flush then brings it up to date
        }
        step.change();
        ASSERT_TRUE(store.Flush());
        if (step.held) {
            {
                std::lock_guard<std::mutex> lock(shared.mutex);
                shared.holding = false;
            }
            shared.changed.notify_all();
        }
        ASSERT_TRUE(store.WaitForWrites());
        SettingEntries landed;
        std::string why;
        ASSERT_TRUE(SettingsFromText(shared.saved.back(), landed, why)) << why;
        EXPECT_EQ(landed, store.entries());
    }
}

TEST(SettingsWriter, TheRuntimeWaitsForTheWriterOnQuitAndWhenDestroyed) {
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : "destroyed");
        SlowStorage::Shared shared;
        {
            test::Harness h;
            SettingsStore& store = SettingsStore::Of(h.runtime());
            // Slow enough that a frame which did not wait would return long before the save is done.
            store.Open(std::make_unique<SlowStorage>(shared, std::chrono::milliseconds(150)), SaveMode::WriterThread);
            h.Frame();
            store.SetInt("ScoreKinomi", 7);
            ASSERT_TRUE(store.Flush());
            if (quit) {
                h.runtime().app().RaiseQuit();
                h.Frame();
                EXPECT_EQ(shared.savesDone.load(), 1) << "the quit frame ended before the save was on disk";
            }
        }
        EXPECT_EQ(shared.savesDone.load(), 1);
        ASSERT_EQ(shared.saved.size(), 1u);
        EXPECT_EQ(ScoreIn(shared.saved[0]), "7");
    }
}

// A storage on a full disk.
class FullStorage final : public SettingsStorage {
public:
    std::string Describe() const override { return "/data/settings.json"; }
    ReadStatus Load(std::string&, std::string&) override { return ReadStatus::Missing; }
    bool SetAside(std::string&, std::string&) override { return false; }
    bool Save(const std::string&, std::string& why) override {
        why = "No space left on device";
        return false;
    }
};

TEST(SettingsWriter, AFailedWriteReachesTheLogAtTheEndOfAFrameWithoutAWait) {
    test::Harness h;
    SettingsStore& store = SettingsStore::Of(h.runtime());
    store.Open(std::make_unique<FullStorage>(), SaveMode::WriterThread);
    store.SetInt("ScoreKinomi", 1);
    ASSERT_TRUE(store.Flush());
    const std::string line =
        "settings not saved to '/data/settings.json': No space left on device; the game goes on with them in memory";
    for (int frame = 0; frame < 100 && !h.log().Contains(line); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        h.Frame();
    }
    EXPECT_EQ(h.log().Count(line), 1);
}

}  // namespace
}  // namespace engine
