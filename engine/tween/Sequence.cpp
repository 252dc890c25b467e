// The sequence node: a timeline of child nodes, waits and calls, driven by the sequence's own step.
#include "engine/tween/Sequence.hpp"

#include <algorithm>
#include <vector>

#include "engine/tween/TweenSystem.hpp"

namespace engine {

namespace {

// Plays a timeline from a single node that keeps tweens, waits and calls sorted by start time. The
// Sequence methods resolve their handle to that node, take over a tween through TakeChild and
// place it at a time derived from `length` and `joinAt`. Each Goto then walks the items in order,
// begins those that are due, passes them their local time and marks the finished ones done. Once
// adopted, a child is driven by Goto and freed with the sequence. When the handle no longer
// resolves to a sequence, the placing methods change nothing.
class SequenceNode final : public detail::TweenNode {
public:
    struct Item {
        double at = 0;
        // Used when placing, to push the end out; TotalDuration asks the child itself again.
        double length = 0;
        detail::TweenNode* node = nullptr;  // null: a wait or a call
        std::function<void()> callback;     // the call, or the node's own completion callback
        bool done = false;
    };

    explicit SequenceNode(TweenSystem& owner) : system(&owner) { plain = false; }
    // Children marked dead by ForgetEntity stay in the list, so they are freed here as well.
    ~SequenceNode() override {
        for (Item& item : items)
            if (item.node) system->Free(*item.node);
    }

    void Place(Item item) {
        double end = item.at + item.length;
        // upper_bound lands after items with an equal start, which keeps them in placement order:
        // with starts 0, 1, 1 a new item at 1 goes last. It relies on the list being sorted, so
        // items must enter through Place.
        auto pos = std::upper_bound(items.begin(), items.end(), item.at,
                                    [](double at, const Item& other) { return at < other.at; });
        items.insert(pos, std::move(item));
        length = std::max(length, end);
    }

    void Begin() override {
        // A sequence that is begun again (put into another one) plays its items afresh.
        for (Item& item : items) {
            item.done = false;
            // Makes Goto call the child's Begin again, which rereads its start value; a nested
            // sequence resets its own items the same way.
            if (item.node) item.node->begun = false;
        }
    }

    void Goto(double elapsed, bool atEnd) override {
        // By index: a callback may place more items.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].done) continue;
            // The tolerance lets an item start when rounding leaves the elapsed time just short of
            // it. At the end every remaining item is run regardless of time.
            if (!atEnd && elapsed < items[i].at - Time::kEpsilon) continue;
            double local = std::max(0.0, elapsed - items[i].at);
            detail::TweenNode* child = items[i].node;
            if (child == nullptr) {
                // Set before the call, because the callback may insert items and index i may then
                // refer to a different one.
                items[i].done = true;
                if (items[i].callback) {
                    // Calls a copy, since placing items from inside the callback can reallocate
                    // the vector and destroy the stored function while it runs.
                    std::function<void()> callback = items[i].callback;
                    callback();
                }
                continue;
            }
            // A dead child is passed over without running its completion callback.
            if (child->dead) {
                items[i].done = true;
                continue;
            }
            if (!child->begun) {
                child->begun = true;
                child->Begin();
            }
            double total = child->TotalDuration();
            bool end = atEnd || local >= total - Time::kEpsilon;
            // A child at 1 s lasting 2 s gets local time 1.5 at elapsed 2.5; at 3.4 it gets
            // exactly 2 and the end flag. A long step can begin and end a child at once. A child
            // of infinite total ends only with the sequence and is then given its `duration`
            // instead of infinity.
            child->Goto(end ? (std::isfinite(total) ? total : child->duration) : local, end);
            if (!end) continue;
            items[i].done = true;
            if (items[i].callback) {
                std::function<void()> callback = items[i].callback;
                callback();
            }
        }
    }

    double TotalDuration() const override {
        // `length` covers trailing waits, which have no node to ask. One endless child makes the
        // whole total infinite.
        double total = length;
        for (const Item& item : items)
            if (item.node) total = std::max(total, item.at + item.node->TotalDuration());
        return total;
    }

    bool ActsOn(const void* target) const override {
        for (const Item& item : items)
            if (item.node && !item.node->dead && item.node->ActsOn(target)) return true;
        return false;
    }

    void ForgetEntity(const EntityRef& entity) override {
        for (Item& item : items) {
            if (!item.node) continue;
            // Only marks the child: Goto skips it from then on and the rest of the timeline keeps
            // playing. Other children pass the news on to whatever they hold.
            if (item.node->owner == entity || (!item.node->link.IsNull() && item.node->link == entity))
                item.node->dead = true;
            else
                item.node->ForgetEntity(entity);
        }
    }

    TweenSystem* system;
    std::vector<Item> items;
    double length = 0;   // the end that Append places at
    double joinAt = 0;   // where Join places
};

SequenceNode* AsSequence(detail::TweenNode* node) { return dynamic_cast<SequenceNode*>(node); }

}  // namespace

Sequence::Sequence(Runtime& runtime) {
    TweenSystem& system = Tweens(runtime);
    auto& node = system.Make<SequenceNode>(system);
    Tween handle = system.Start(node);
    system_ = handle.system_;
    slot_ = handle.slot_;
    generation_ = handle.generation_;
}

// Returns null, and the callers then leave the timeline as it was, when this handle is not a live
// sequence, the tween is this very sequence, its handle is dead, or the system refuses the
// adoption.
detail::TweenNode* Sequence::TakeChild(const Tween& tween, std::function<void()>& callback) {
    auto* seq = AsSequence(node());
    if (seq == nullptr || tween == *this) return nullptr;
    detail::TweenNode* n = tween.node();
    if (n == nullptr || !seq->system->Adopt(*n, callback)) return nullptr;
    return n;
}

Sequence& Sequence::Append(Tween tween) {
    std::function<void()> done;
    detail::TweenNode* child = TakeChild(tween, done);
    if (child == nullptr) return *this;
    auto* seq = AsSequence(node());
    // Read before Place, which moves the end. Appending 2 s at end 1 starts at 1 and moves the end
    // to 3; a 3 s Join then also starts at 1 and moves it to 4.
    double at = seq->length;
    seq->Place({at, child->TotalDuration(), child, std::move(done), false});
    seq->joinAt = at;
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    std::function<void()> done;
    detail::TweenNode* child = TakeChild(tween, done);
    if (child == nullptr) return *this;
    auto* seq = AsSequence(node());
    seq->Place({seq->joinAt, child->TotalDuration(), child, std::move(done), false});
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    std::function<void()> done;
    detail::TweenNode* child = TakeChild(tween, done);
    if (child == nullptr) return *this;
    auto* seq = AsSequence(node());
    seq->Place({std::max(0.0f, atSeconds), child->TotalDuration(), child, std::move(done), false});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* seq = AsSequence(node())) {
        double at = seq->length;
        // An item with neither node nor callback does nothing when reached; its length is what
        // pushes the end out. A negative wait counts as 0.
        seq->Place({at, std::max(0.0f, seconds), nullptr, {}, false});
        seq->joinAt = at;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* seq = AsSequence(node())) {
        double at = seq->length;
        // With zero length the end stays put, so the next appended item shares this start time and
        // runs after the call.
        seq->Place({at, 0, nullptr, std::move(callback), false});
        seq->joinAt = at;
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto* seq = AsSequence(node())) seq->Place({std::max(0.0f, atSeconds), 0, nullptr, std::move(callback), false});
    return *this;
}

float Sequence::duration() const {
    auto* seq = AsSequence(node());
    return seq ? static_cast<float>(seq->TotalDuration()) : 0.0f;
}

}  // namespace engine
