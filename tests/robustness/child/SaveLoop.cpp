// The child of the kill test: saves generation after generation of the save set into a folder through
// the settings store and its writer thread, with the real file layer, as fast as it can, until it is
// killed. Each round flushes two generations one after the other (the second may replace the first while
// it waits for the writer), waits for the writer and reports the second by writing it (4 bytes) to its
// standard output. Built without sanitizers and optimised: it is started a thousand times, and what it
// exercises is the file system, not its own memory.
//
//   robustness_save_loop FOLDER FIRST_GENERATION
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/app/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "tests/robustness/support/SaveSet.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER FIRST_GENERATION\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> keys = robust::ActivityKeys();
    auto storage = std::make_unique<engine::FileSettingsStorage>(engine::MakePosixFileLayer(), argv[1],
                                                                 [] { return std::string("kill-test"); });
    engine::SettingsStore store(std::move(storage), engine::SaveMode::WriterThread);
    if (!store.persistent() || store.mode() != engine::SaveMode::WriterThread) return 1;
    for (int generation = std::atoi(argv[2]);; generation += 2) {
        robust::WriteSaveSet(store, generation, keys);
        if (!store.Flush()) return 1;
        robust::WriteSaveSet(store, generation + 1, keys);
        if (!store.Flush() || !store.WaitForWrites()) return 1;  // the store has logged why
        int done = generation + 1;
        if (::write(1, &done, sizeof done) != sizeof done) return 1;
    }
}
