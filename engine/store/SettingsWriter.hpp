// The settings store's writer thread: it takes copies of the store's values from the main loop, makes
// each into the stored text (read back and checked, as every save is) and replaces the stored text with
// it, so that neither the text nor a save's syncs hold up a frame.
//
// Contract:
// - Submit never blocks on the disk. Values handed over while older ones still wait replace them (the
//   older one is never written); a text being written is always finished first. So texts land in the
//   order they were handed over, none overtakes another, and the newest always lands unless its own write
//   fails.
// - Each write is one storage Save, whose replace is all-or-nothing: a crash or a kill at any moment
//   leaves the complete text of an earlier write, or the complete text being written. Values whose text
//   would not read back as the same values are not written: that counts as a failed write.
// - A failed write is kept as a reason for the owner to log (TakeFailures), since the log belongs to the
//   main loop; the owner hands the text again on its next flush (NeedsRetry).
// - WaitForWrites blocks until nothing waits and nothing is being written. Destruction waits the same way
//   and then ends the thread, so the last text handed over is written before the writer goes.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/SettingsFormat.hpp"
#include "engine/store/SettingsStorage.hpp"

namespace engine {

class SettingsWriter {
public:
    // `storage` must outlive the writer; it is used by the writer thread alone until WaitForWrites returns.
    explicit SettingsWriter(SettingsStorage& storage);
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Copies `values` for the writer. The copy goes into the memory of one that waits, or of one already
    // written, so that keys and texts seen before cost no allocation on the main loop.
    void Submit(const SettingEntries& values);
    // True when the last write landed (or there was none).
    bool WaitForWrites();
    // True when the newest text handed over failed and nothing newer waits or is being written.
    bool NeedsRetry();
    // The reasons of the writes that failed since the last call, oldest first.
    std::vector<std::string> TakeFailures();

private:
    void Run();

    SettingsStorage& storage_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a text waits, or the writer should stop
    std::condition_variable idle_;  // a write ended
    std::optional<SettingEntries> waiting_;
    std::vector<SettingEntries> spares_;  // written copies, kept for their memory
    bool writing_ = false;
    bool stop_ = false;
    bool lastFailed_ = false;
    std::vector<std::string> failures_;
    std::thread thread_;  // last: starts once everything above is set up
};

}  // namespace engine
