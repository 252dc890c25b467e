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

void SettingsWriter::Submit(SettingEntries values) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = std::move(values);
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
        writing_ = false;
        lastFailed_ = !ok;
        if (!ok) failures_.push_back(std::move(why));
        idle_.notify_all();
    }
}

}  // namespace engine
