// What a disk holds after a power loss, given what it held when last fully synced and the steps taken
// since. The model follows what file systems promise and no more:
//   - a file's data is durable once the file is synced; until then any part of it may be lost, and its
//     blocks may reach the disk in any order, with the size written before the data (zeros inside);
//   - names (creations, renames, removals) are durable once their folder is synced; until then any
//     prefix of them may have reached the disk, in the order they were made;
//   - a name and the data behind it are independent: a rename may survive while the renamed file's
//     unsynced data does not, and the other way round.
// A Damage picks one way of losing what was not yet synced; the seed picks its details.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/robustness/support/RecordingFileLayer.hpp"

namespace robust {

using DiskImage = std::map<std::string, std::string>;  // file path -> contents

enum class Damage {
    Dropped,     // nothing unsynced survives
    Kept,        // everything reached the disk after all
    Truncated,   // unsynced files end at a random length
    ZeroFilled,  // unsynced files have their final size, with zeros from a random block on
    Reordered,   // each unsynced block arrived or not, independently
    LostRename,  // the unsynced data arrived, the unsynced names did not
    NamesOnly,   // the unsynced names arrived, the unsynced data did not
    Mixed,       // a random prefix of the names and random blocks of the data
};
inline constexpr Damage kAllDamages[] = {Damage::Dropped,    Damage::Kept,      Damage::Truncated, Damage::ZeroFilled,
                                         Damage::Reordered,  Damage::LostRename, Damage::NamesOnly, Damage::Mixed};
const char* DamageName(Damage damage);

// The disk after the first `count` of `steps`, taken over a disk that held `synced` (all of it durable),
// and then a power loss with `damage`.
DiskImage ImageAfterCrash(const DiskImage& synced, const std::vector<FileStep>& steps, std::size_t count, Damage damage,
                          std::uint64_t seed);

}  // namespace robust
