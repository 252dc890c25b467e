// The crash model of CrashImage.hpp: files as inodes with a durable and a live content, the folder as a
// durable and a live table of names, and the name changes made since the last folder sync in order.
#include "tests/robustness/support/CrashImage.hpp"

#include <algorithm>

#include "tests/robustness/support/Generator.hpp"

namespace robust {
namespace {

// Replays the first steps of a save on two views of the disk, one durable and one live, then
// builds the image from the durable names, a prefix of the pending name changes and whatever
// content the damage leaves each file. Names hold indices into one inode list, so both views share
// a file's contents and a rename moves only the index. The seed drives the random choices, so
// equal arguments give an equal image.
constexpr std::size_t kBlock = 64;

struct Inode {
    std::string durable, live;
};

// `to` is used only by Move and `inode` only by Link; a Move finds its inode by name when it is
// applied.
struct NameChange {
    enum class Kind { Link, Move, Unlink } kind;
    std::string name, to;
    int inode = -1;
};

using Folder = std::map<std::string, int>;

void Apply(const NameChange& change, Folder& folder) {
    switch (change.kind) {
        case NameChange::Kind::Link: folder[change.name] = change.inode; break;
        case NameChange::Kind::Move:
            // A missing source leaves the folder unchanged; otherwise the target's old entry is
            // replaced. The index is copied out first because erasing invalidates the iterator.
            if (auto it = folder.find(change.name); it != folder.end()) {
                int inode = it->second;
                folder.erase(it);
                folder[change.to] = inode;
            }
            break;
        case NameChange::Kind::Unlink: folder.erase(change.name); break;
    }
}

// Tosses once per block between live and durable content. With size 150 the blocks start at 0, 64
// and 128, the last 22 bytes long. Where the chosen source is too short, the zeros stay: a
// 100-byte source fills only 36 bytes of the second block.
std::string BlocksFrom(const Inode& file, std::size_t size, Generator& g) {
    std::string out(size, '\0');
    for (std::size_t at = 0; at < size; at += kBlock) {
        std::size_t n = std::min(kBlock, size - at);
        const std::string& source = g.Coin() ? file.live : file.durable;
        if (at < source.size()) out.replace(at, std::min(n, source.size() - at), source, at, n);
    }
    return out;
}

std::string Contents(const Inode& file, Damage damage, Generator& g) {
    // With nothing unsynced no damage applies, and no random number is drawn.
    if (file.durable == file.live) return file.live;
    switch (damage) {
        case Damage::Dropped:
        case Damage::NamesOnly: return file.durable;
        case Damage::Kept:
        case Damage::LostRename: return file.live;
        case Damage::Truncated: return file.live.substr(0, g.Upto(file.live.size()));
        case Damage::ZeroFilled: {
            std::string out = file.live;
            // For 200 bytes, a draw of 2 zeroes bytes 128 to 199; the size stays 200.
            std::size_t from = std::min(out.size(), g.Upto(out.size() / kBlock) * kBlock);
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), '\0');
            return out;
        }
        case Damage::Reordered:
        case Damage::Mixed: return BlocksFrom(file, g.Coin() ? file.live.size() : file.durable.size(), g);
    }
    return file.durable;
}

}  // namespace

const char* DamageName(Damage damage) {
    switch (damage) {
        case Damage::Dropped: return "unsynced writes dropped";
        case Damage::Kept: return "unsynced writes kept";
        case Damage::Truncated: return "unsynced files truncated";
        case Damage::ZeroFilled: return "unsynced files zero-filled";
        case Damage::Reordered: return "unsynced blocks reordered";
        case Damage::LostRename: return "renames lost, data kept";
        case Damage::NamesOnly: return "renames kept, data lost";
        case Damage::Mixed: return "some renames, some blocks";
    }
    return "?";
}

DiskImage ImageAfterCrash(const DiskImage& synced, const std::vector<FileStep>& steps, std::size_t count, Damage damage,
                          std::uint64_t seed) {
    std::vector<Inode> inodes;
    Folder durable;
    for (const auto& [name, data] : synced) {
        durable[name] = static_cast<int>(inodes.size());
        inodes.push_back({data, data});
    }
    // The copy shares the inode indices, so a later write shows through both tables, while name
    // changes touch only the live one.
    Folder live = durable;
    std::vector<NameChange> pending;
    for (std::size_t i = 0; i < count && i < steps.size(); ++i) {
        const FileStep& step = steps[i];
        switch (step.kind) {
            case FileStep::Kind::CreateFolders: break;  // the folder itself is never what is lost here
            case FileStep::Kind::Write:
                if (auto it = live.find(step.path); it != live.end()) {
                    // Rewriting an existing file replaces its whole live content and leaves no
                    // name change pending.
                    inodes[static_cast<std::size_t>(it->second)].live = step.data;
                } else {
                    int inode = static_cast<int>(inodes.size());
                    inodes.push_back({"", step.data});
                    live[step.path] = inode;
                    pending.push_back({NameChange::Kind::Link, step.path, {}, inode});
                }
                break;
            case FileStep::Kind::SyncFile:
                if (auto it = live.find(step.path); it != live.end()) {
                    Inode& file = inodes[static_cast<std::size_t>(it->second)];
                    // Only the content becomes durable; a new file's name still waits for a folder
                    // sync.
                    file.durable = file.live;
                }
                break;
            case FileStep::Kind::Rename: {
                NameChange change{NameChange::Kind::Move, step.path, step.to, -1};
                Apply(change, live);
                pending.push_back(change);
                break;
            }
            case FileStep::Kind::SyncFolder:
                durable = live;
                pending.clear();
                break;
            case FileStep::Kind::Remove: {
                NameChange change{NameChange::Kind::Unlink, step.path, {}, -1};
                Apply(change, live);
                pending.push_back(change);
                break;
            }
        }
    }

    Generator g(seed);
    std::size_t names = 0;
    switch (damage) {
        case Damage::Dropped:
        case Damage::LostRename: names = 0; break;
        case Damage::Kept:
        case Damage::NamesOnly: names = pending.size(); break;
        // Order matters within the prefix: with a Link of a temporary file and its Move pending,
        // one change leaves the temporary beside the old file, and two put its inode under the
        // final name.
        default: names = g.Upto(pending.size()); break;
    }
    Folder after = durable;
    for (std::size_t i = 0; i < names; ++i) Apply(pending[i], after);
    DiskImage image;
    for (const auto& [name, inode] : after) image[name] = Contents(inodes[static_cast<std::size_t>(inode)], damage, g);
    return image;
}

}  // namespace robust
