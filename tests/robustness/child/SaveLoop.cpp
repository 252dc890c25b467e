// The child of the kill test: saves generation after generation of the save set into a folder through
// the store's file storage and the real file layer (the part of a flush that touches the disk), as fast
// as it can, and reports each save that returned success by writing the generation (4 bytes) to its
// standard output, until it is killed. Built without sanitizers and optimised: it is started a thousand
// times, and what it exercises is the file system, not its own memory.
//
//   robustness_save_loop FOLDER FIRST_GENERATION
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/store/SettingsFormat.hpp"
#include "engine/store/SettingsStorage.hpp"
#include "tests/robustness/support/SaveSet.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER FIRST_GENERATION\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> keys = robust::ActivityKeys();
    engine::FileSettingsStorage storage(engine::MakePosixFileLayer(), argv[1], [] { return std::string("kill-test"); });
    for (int generation = std::atoi(argv[2]);; ++generation) {
        engine::SettingEntries entries;
        robust::EntryWriter writer{entries};
        robust::WriteSaveSet(writer, generation, keys);
        std::string why;
        if (!storage.Save(engine::SettingsToText(entries), why)) {
            std::fprintf(stderr, "save loop: %s\n", why.c_str());
            return 1;
        }
        if (::write(1, &generation, sizeof generation) != sizeof generation) return 1;
    }
}
