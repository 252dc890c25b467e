// One thread, one waiting slot: the slot holds only the newest values, which is what makes a burst of
// flushes cost one or two replaces instead of one each.
#include "engine/store/SettingsWriter.hpp"

#include <utility>

namespace engine {

SettingsWriter::SettingsWriter(SettingsStorage& storage) : storage_(storage), thread_([this] { Run(); }) {}

SettingsWriter::~SettingsWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

namespace {

// Two copies at most: one being written while the next flush of the same frame waits.
constexpr std::size_t kSpares = 2;

// Makes `to` hold what `from` holds, keeping the nodes (and the key and text memory) of every key the two
// share: both are in key order, so one walk over them does it.
void MakeEqual(SettingEntries& to, const SettingEntries& from) {
    auto at = to.begin();
    for (const auto& [key, value] : from) {
        while (at != to.end() && to.key_comp()(at->first, key)) at = to.erase(at);
        if (at != to.end() && at->first == key) {
            at->second = value;
            ++at;
        } else {
            to.emplace_hint(at, key, value);
        }
    }
    to.erase(at, to.end());
}

}  // namespace

void SettingsWriter::Submit(const SettingEntries& values) {
    {
        // Only the owner submits, so what waits is not taken away while it is brought up to date; the
        // writer, if it wants it meanwhile, waits these few microseconds for the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!waiting_) {
            if (spares_.empty()) {
                waiting_.emplace();
            } else {
                waiting_ = std::move(spares_.back());
                spares_.pop_back();
            }
        }
        MakeEqual(*waiting_, values);
    }
    wake_.notify_one();
}

bool SettingsWriter::WaitForWrites() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !writing_; });
    return !lastFailed_;
}

bool SettingsWriter::NeedsRetry() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastFailed_ && !waiting_ && !writing_;
}

std::vector<std::string> SettingsWriter::TakeFailures() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(failures_, {});
}

void SettingsWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // Stopping still writes what waits: the owner's last flush must land.
        wake_.wait(lock, [this] { return waiting_ || stop_; });
        if (!waiting_) return;
        SettingEntries values = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        lock.unlock();
        std::string text, why;
        bool ok = SettingsToCheckedText(values, text, why) && storage_.Save(text, why);
        lock.lock();
        if (spares_.size() < kSpares) spares_.push_back(std::move(values));
        writing_ = false;
        lastFailed_ = !ok;
        if (!ok) failures_.push_back(std::move(why));
        idle_.notify_all();
    }
}

}  // namespace engine
