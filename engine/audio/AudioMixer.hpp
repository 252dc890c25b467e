// The mixer: a tree of groups, each with a volume in decibels that is either fixed or routed to an
// exposed parameter ("volMaster", "volBGM" ...) that the game sets by name. A voice played through a
// group is scaled by 10^(dB/20) of that group and of every group above it.
//
// Defined as "mixer:NAME" in a scene's assets or in <content>/audio/NAME.json:
//   {"groups": [{"name": "Master", "volume": "volMaster"},
//               {"name": "SE", "parent": "Master", "volume": "volSE"},
//               {"name": "Quiet", "parent": "SE", "volume": -6}],
//    "parameters": {"volSE": -10}}
// A parent must be listed before its children. Exposed parameters start at 0 dB unless "parameters"
// gives a start value; "parameters" may also expose a name no group uses yet.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldTraits.hpp"
#include "engine/scene/Asset.hpp"

namespace engine {

class AudioMixer : public Asset {
public:
    static constexpr const char* kAssetKind = "mixer";

    struct Group {
        std::string name;
        int parent = -1;        // index of the parent group, -1 for a top group
        std::string parameter;  // exposed parameter that sets the volume; empty: fixed
        float fixedDb = 0;
    };

    // Builds a mixer from its data; faults are reported into `ctx` at their place.
    static std::shared_ptr<AudioMixer> FromValue(const Value& data, FieldContext& ctx);

    // False (and nothing changes) for a name that is not exposed or a value that is not a finite number.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;

    int FindGroup(std::string_view name) const;  // -1 when there is none
    const std::vector<Group>& groups() const { return groups_; }
    std::vector<std::string> parameterNames() const;
    // The product of 10^(dB/20) along the chain from the group to its top; 1 for -1.
    float GroupGain(int group) const;
    float GroupDecibels(int group) const;

private:
    float WorkOutGroupGain(int group) const;

    std::vector<Group> groups_;
    std::map<std::string, float, std::less<>> parameters_;
    // Every playing sound asks for its group's gain each frame; the gains are worked out again only
    // after a parameter was set.
    mutable std::vector<float> gains_;
    mutable bool gainsValid_ = false;
};

// A group of a mixer, as scene fields write it: "mixer:NAME/GROUP".
struct AudioMixerGroup {
    std::shared_ptr<AudioMixer> mixer;
    int index = -1;
    explicit operator bool() const { return mixer != nullptr && index >= 0; }
    float gain() const { return mixer ? mixer->GroupGain(index) : 1.0f; }
    std::string name() const { return *this ? mixer->groups()[static_cast<std::size_t>(index)].name : std::string(); }
};

template <>
struct FieldTraits<AudioMixerGroup> {
    static std::string KindName() { return "mixer group"; }
    static bool Read(const Value& v, AudioMixerGroup& out, FieldContext& ctx);
    static Value Write(const AudioMixerGroup& g);
};

}  // namespace engine
