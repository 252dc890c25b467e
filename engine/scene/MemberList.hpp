// The members of a system (the active animators, the active flowcharts) in the order they joined, walked
// once a frame while what each member does may make others join or leave: those that join wait for the
// next walk, those that leave are skipped. The walk reuses its own copy, so a frame allocates nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class MemberList {
public:
    void Add(T& member) {
        if (Contains(member)) return;
        members_.push_back(&member);
        ++changes_;
    }
    void Remove(T& member) {
        auto gone = std::remove(members_.begin(), members_.end(), &member);
        if (gone == members_.end()) return;
        members_.erase(gone, members_.end());
        ++changes_;
    }
    bool Contains(T& member) const { return std::find(members_.begin(), members_.end(), &member) != members_.end(); }

    // Not reentrant: a member's step must not start another walk of the same list.
    template <class Step>
    void Walk(Step step) {
        walking_.assign(members_.begin(), members_.end());
        std::uint64_t before = changes_;
        for (T* member : walking_)
            if (changes_ == before || Contains(*member)) step(*member);
    }

private:
    std::vector<T*> members_;
    std::vector<T*> walking_;
    std::uint64_t changes_ = 0;
};

}  // namespace engine
