// Mixer data, decibel parameters and the gain of a group's chain.
#include "engine/audio/AudioMixer.hpp"

#include <cmath>

#include "engine/reflect/TypeRegistry.hpp"

namespace engine {
namespace {

// Mixer data becomes a flat list of groups in which a parent has a lower index than its children,
// and a group's gain is the product of the linear factors met on the walk up to its top group.
// FromValue reads the groups one by one and then applies the start values of the parameters.
// SetFloat marks the kept gains as stale, and GroupGain works all of them out again at the next
// request. The field traits turn a text such as "mixer:main/SE" into a mixer and a group index,
// and back.
bool ReadGroup(const Value& g, AudioMixer::Group& out, const std::vector<AudioMixer::Group>& earlier, FieldContext& ctx) {
    if (!g.IsObject()) {
        ctx.Error("a group is an object with name, parent and volume");
        return false;
    }
    bool ok = true;
    for (const auto& [key, v] : g.Members()) {
        FieldPointerGuard guard(ctx, key);
        if (key == "name") {
            if (v.IsString() && !v.AsString().empty()) out.name = v.AsString();
            else ctx.Error("expected a group name"), ok = false;
        } else if (key == "parent") {
            // Stays -1 when no name matches or the value is not a string, which the check below
            // reports. `earlier` holds only groups that were accepted, so a group cannot be its
            // own ancestor, and a child of a rejected group is reported too.
            out.parent = -1;
            for (std::size_t i = 0; i < earlier.size(); ++i)
                if (v.IsString() && earlier[i].name == v.AsString()) out.parent = static_cast<int>(i);
            if (out.parent < 0) {
                ctx.Error("parent group " + (v.IsString() ? "'" + v.AsString() + "'" : std::string("name")) +
                          " is not listed before this group");
                ok = false;
            }
        } else if (key == "volume") {
            if (v.IsString()) out.parameter = v.AsString();
            else if (v.IsNumber() && std::isfinite(v.AsDouble())) out.fixedDb = static_cast<float>(v.AsDouble());
            else ctx.Error("expected decibels or the name of an exposed parameter"), ok = false;
        } else if (key != "comment") {
            ctx.Error("unknown group member '" + key + "'; a group has name, parent and volume");
            ok = false;
        }
    }
    // Asked only when nothing else failed, so that a faulty name is not reported a second time as
    // a missing one.
    if (out.name.empty() && ok) {
        ctx.Error("a group needs a \"name\"");
        ok = false;
    }
    // FindGroup returns the first match, so a second group of the same name could not be reached
    // by name.
    for (const auto& e : earlier)
        if (ok && e.name == out.name) {
            ctx.Error("group '" + out.name + "' is listed twice");
            ok = false;
        }
    return ok;
}

}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::FromValue(const Value& data, FieldContext& ctx) {
    auto mixer = std::make_shared<AudioMixer>();
    // `ctx` may already hold errors from elsewhere, so only growth beyond this count makes the
    // result null. Most faults below do not stop the reading, which lets one pass report several
    // of them.
    std::size_t faults = ctx.errors.size();
    if (!data.IsObject()) {
        ctx.Error("a mixer is an object with \"groups\" and optional \"parameters\"");
        return nullptr;
    }
    const Value* groups = data.Find("groups");
    if (!groups || !groups->IsArray() || groups->Items().empty()) {
        ctx.Error("a mixer needs a \"groups\" array with at least one group");
        return nullptr;
    }
    for (const auto& [key, v] : data.Members())
        if (key != "groups" && key != "parameters" && key != "comment") {
            FieldPointerGuard guard(ctx, key);
            ctx.Error("unknown mixer member '" + key + "'; a mixer has groups and parameters");
        }
    {
        FieldPointerGuard guard(ctx, "groups");
        for (std::size_t i = 0; i < groups->Size(); ++i) {
            FieldPointerGuard item(ctx, std::to_string(i));
            Group g;
            if (ReadGroup((*groups)[i], g, mixer->groups_, ctx)) {
                // emplace leaves an existing entry alone, so several groups can share one
                // parameter. This has to run before "parameters" is read, whose values then
                // replace the 0 dB entered here.
                if (!g.parameter.empty()) mixer->parameters_.emplace(g.parameter, 0.0f);
                mixer->groups_.push_back(std::move(g));
            }
        }
    }
    if (const Value* params = data.Find("parameters")) {
        FieldPointerGuard guard(ctx, "parameters");
        if (!params->IsObject()) ctx.Error("expected an object of parameter names and decibels");
        for (const auto& [name, v] : params->Members()) {
            FieldPointerGuard item(ctx, name);
            if (v.IsNumber() && std::isfinite(v.AsDouble())) mixer->parameters_[name] = static_cast<float>(v.AsDouble());
            else ctx.Error("expected decibels");
        }
    }
    return ctx.errors.size() > faults ? nullptr : mixer;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    auto it = parameters_.find(name);
    if (it == parameters_.end() || !std::isfinite(decibels)) return false;
    it->second = decibels;
    gainsValid_ = false;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    decibels = it->second;
    return true;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> AudioMixer::parameterNames() const {
    std::vector<std::string> out;
    for (const auto& [name, value] : parameters_) out.push_back(name);
    return out;
}

// `group` must be a valid index; it is not checked here. The result is this group's own level,
// without its parents.
float AudioMixer::GroupDecibels(int group) const {
    const Group& g = groups_[static_cast<std::size_t>(group)];
    if (g.parameter.empty()) return g.fixedDb;
    auto it = parameters_.find(g.parameter);
    return it == parameters_.end() ? 0.0f : it->second;
}

float AudioMixer::GroupGain(int group) const {
    // An index outside the list, -1 included, means no scaling rather than silence.
    if (group < 0 || group >= static_cast<int>(groups_.size())) return 1.0f;
    if (!gainsValid_) {
        gains_.resize(groups_.size());
        for (std::size_t g = 0; g < groups_.size(); ++g) gains_[g] = WorkOutGroupGain(static_cast<int>(g));
        gainsValid_ = true;
    }
    return gains_[static_cast<std::size_t>(group)];
}

float AudioMixer::WorkOutGroupGain(int group) const {
    // Parents come before children, so the walk up always ends.
    double gain = 1;
    // Decibels add where factors multiply: a group at -10 dB under a top group at -6 dB gives
    // 0.316 x 0.501 = 0.158, the same as -16 dB.
    for (int g = group; g >= 0 && g < static_cast<int>(groups_.size()); g = groups_[static_cast<std::size_t>(g)].parent)
        gain *= std::pow(10.0, GroupDecibels(g) / 20.0);
    return static_cast<float>(gain);
}

bool FieldTraits<AudioMixerGroup>::Read(const Value& v, AudioMixerGroup& out, FieldContext& ctx) {
    if (v.IsNull()) {
        out = {};
        return true;
    }
    const std::string prefix = std::string(AudioMixer::kAssetKind) + ":";
    std::string text = v.IsString() ? v.AsString() : std::string();
    auto slash = text.find('/');
    // In "mixer:main/SE" the prefix takes 6 characters and the slash is at 10, so the mixer is
    // "main" and the group "SE". The first slash divides the two, so a group name may contain a
    // slash but a mixer name may not.
    if (text.rfind(prefix, 0) != 0 || slash == std::string::npos || slash + 1 == text.size()) {
        ctx.Error("expected a mixer group such as \"mixer:main/SE\"");
        return false;
    }
    if (!ctx.resolveAsset) {
        ctx.Error("assets cannot be resolved here");
        return false;
    }
    std::string why;
    std::string mixerName = text.substr(prefix.size(), slash - prefix.size());
    // The cast also gives null for an asset of another type. The resolver may then have set no
    // reason, hence the fallback message below.
    auto mixer = std::dynamic_pointer_cast<AudioMixer>(ctx.resolveAsset(AudioMixer::kAssetKind, mixerName, why));
    if (!mixer) {
        ctx.Error(why.empty() ? "mixer \"" + mixerName + "\" not found" : why);
        return false;
    }
    std::string groupName = text.substr(slash + 1);
    int index = mixer->FindGroup(groupName);
    if (index < 0) {
        std::vector<std::string> names;
        for (const auto& g : mixer->groups()) names.push_back(g.name);
        auto hints = Suggest(groupName, names);
        ctx.Error("mixer \"" + mixerName + "\" has no group '" + groupName + "'" +
                  (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
        return false;
    }
    // `out` is written only here, once everything has been found, so a failed read leaves the
    // field as it was.
    out.mixer = std::move(mixer);
    out.index = index;
    return true;
}

Value FieldTraits<AudioMixerGroup>::Write(const AudioMixerGroup& g) {
    if (!g) return Value();
    return Value(g.mixer->key() + "/" + g.name());
}

}  // namespace engine
