// Registration of the audio component and the asset kinds: clips from the generated sounds folder (or
// inline with a length), mixers from content/audio/NAME.json (or inline).
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/reflect/TypeRegistry.hpp"

namespace engine {
namespace {

// Clip names are paths below the sounds folder: no absolute paths, no "..", no drive letters.
bool PlainName(std::string_view name) {
    // A leading separator of either kind would make the path absolute, and an empty name has no
    // file.
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    std::string_view rest = name;
    while (!rest.empty()) {
        auto slash = rest.find_first_of("/\\");
        // Without a further separator, slash is npos and substr takes all that is left. "ui/beep"
        // is checked as "ui" and then "beep", while "a//b" yields an empty part and is refused.
        std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string_view::npos) return false;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return true;
}

std::shared_ptr<Asset> LoadClipFile(const AudioSystem& audio, const std::string& generatedDir, std::string_view name,
                                    std::string& whyNot) {
    // The name is checked before it becomes part of a path. Every null return from this function
    // comes with a reason in whyNot, here or from the header reader.
    if (!PlainName(name)) {
        whyNot = "clip name '" + std::string(name) + "' must stay inside the sounds folder";
        return nullptr;
    }
    if (generatedDir.empty()) {
        whyNot = "clip:" + std::string(name) + " cannot be read: no generated-assets folder is configured";
        return nullptr;
    }
    std::string path = generatedDir + "/sounds/" + std::string(name) + ".wav";
    WavInfo info;
    // Only the header is read at this point. The reader may be one set through
    // SetClipHeaderReader, so the WAV file need not exist yet.
    if (!audio.ReadClipHeader(path, info, whyNot)) return nullptr;
    auto clip = std::make_shared<AudioClip>(std::string(name), info.length, path);
    clip->channels = info.channels;
    clip->frequency = info.frequency;
    return clip;
}

std::shared_ptr<Asset> ClipFromValue(const Value& data, FieldContext& ctx) {
    const Value* length = data.IsObject() ? data.Find("length") : nullptr;
    // Find runs only on an object, so a non-null length also means that Size counts the object's
    // keys; a size other than 1 refuses extra keys, such as a misspelt one. Infinity and NaN are
    // refused, since a voice ends by comparing its time with this length.
    if (!length || !length->IsNumber() || !std::isfinite(length->AsDouble()) || length->AsDouble() < 0 ||
        data.Size() != 1) {
        ctx.Error("an inline clip is {\"length\": seconds} with a length of 0 or more");
        return nullptr;
    }
    // An inline clip has no name or WAV path, and its channels and frequency stay 0.
    return std::make_shared<AudioClip>(std::string(), length->AsDouble());
}

std::shared_ptr<Asset> LoadMixerFile(Resources& resources, std::string_view name, std::string& whyNot) {
    std::string path;
    Value data;
    if (!resources.ReadJson("audio/" + std::string(name) + ".json", data, path, whyNot)) return nullptr;
    FieldContext ctx;
    auto mixer = AudioMixer::FromValue(data, ctx);
    if (!mixer) {
        // FromValue must have recorded an error whenever it returns null, as front() on an empty
        // list is undefined. Only the first error is passed on, as "PATH at POINTER: message", or
        // "PATH: message" when the pointer is empty.
        const auto& f = ctx.errors.front();
        whyNot = path + (f.pointer.empty() ? "" : " at " + f.pointer) + ": " + f.message;
    }
    return mixer;
}

}  // namespace

void RegisterAudioTypes(TypeRegistry& registry) { AudioSource::Register(registry); }

void InstallAudio(Runtime& runtime) {
    // The system is added first because the clip loader below keeps a reference to it, so the
    // system must outlive every load. Asking it at load time lets a header reader set later still
    // take effect.
    AudioSystem& audio = runtime.AddSystem<AudioSystem>();
    // The loader captures this copy of the folder, so a later change to the configuration does not
    // reach it.
    std::string generated = runtime.config().generatedDir;
    runtime.resources().RegisterKind(
        AudioClip::kAssetKind,
        [&audio, generated](Resources&, std::string_view name, std::string& whyNot) {
            return LoadClipFile(audio, generated, name, whyNot);
        },
        ClipFromValue);
    // A mixer file gets its own context, whose first error becomes whyNot; an inline mixer reports
    // into the caller's context, which keeps all its errors.
    runtime.resources().RegisterKind(AudioMixer::kAssetKind, LoadMixerFile,
                                     [](const Value& data, FieldContext& ctx) -> std::shared_ptr<Asset> {
                                         return AudioMixer::FromValue(data, ctx);
                                     });
}

}  // namespace engine
