// The soak's checks read the game through the scene dump (every registered field by name), so they
// apply to whichever of the checked components a scene holds, including ones written after this file.
#include "tests/robustness/support/Soak.hpp"

#include <cmath>
#include <fmt/format.h>
#include <memory>

#include "engine/RuntimeFactory.hpp"
#include "engine/app/Log.hpp"
#include "engine/scene/InputScript.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/scene/SceneDump.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/GameTypes.hpp"
#include "tests/robustness/support/Session.hpp"

namespace robust {
namespace {

constexpr double kStep = 1.0 / 30.0;

// A field that must stay within bounds; a bound may be another field of the same component plus a slack.
struct Range {
    const char* type;
    const char* field;
    double min;
    double max;                      // used when maxField is null
    const char* maxField = nullptr;  // e.g. the stamina cap
    double slack = 0;
};

const Range kRanges[] = {
    // One frame's refill (or the pot's 1 a frame) may carry stamina just past the cap.
    {"Counter", "hp", 0, 0, "maxHp", 2},
    {"Counter", "maxHp", 1, 1e7},
    {"Counter", "scoreKinomi", 0, 999999 + 1e6},
    {"Counter", "scoreFish", 0, 999999 + 1e6},
    {"Counter", "addKinomi", 0, 1e6},
    {"Counter", "addFish", 0, 1e6},
    {"KaihouLevel", "storyLv", -1, 6},
    {"KaihouLevel", "itemLv", 0, 1},
    {"Kinomi", "growLv", 0, 3},  // 3 is ripe fruit
    {"MatColorController", "day", 0, 1e6},
};

bool Number(const engine::Value& component, const char* field, double& out) {
    const engine::Value* v = component.Find(field);
    if (!v || !v->IsNumber()) return false;
    out = v->AsDouble();
    return true;
}

void CheckValues(const engine::Value& dump, double time, SoakReport& report) {
    ++report.checks;
    for (const auto& [path, entity] : dump.Members()) {
        for (const Range& r : kRanges) {
            const engine::Value* component = entity.Find(r.type);
            double value, max = r.max;
            if (!component || !Number(*component, r.field, value)) continue;
            if (r.maxField && !Number(*component, r.maxField, max)) continue;
            max += r.slack;
            ++report.valuesChecked;
            if (std::isfinite(value) && value >= r.min && value <= max) continue;
            report.faults.push_back(fmt::format("at {:.1f} s: {} {}.{} is {} (allowed {} .. {})", time, path, r.type, r.field,
                                                value, r.min, max));
        }
    }
}

// The last flush of the run, once the writer has it on disk, must load as the store in memory.
void CheckSaveOnDisk(engine::Runtime& runtime, const std::string& dataDir, SoakReport& report) {
    engine::SettingsStore& store = engine::SettingsStore::Of(runtime);
    store.Flush();
    if (!store.WaitForWrites()) return report.faults.push_back("the last save did not reach the disk");
    std::vector<std::string> lines;
    engine::LogSinkToken capture = engine::AddLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    engine::SettingsStore fromDisk(std::make_unique<engine::FileSettingsStorage>(engine::MakePosixFileLayer(), dataDir,
                                                                                 [] { return std::string("soak"); }));
    if (!lines.empty()) return report.faults.push_back("the save on disk: " + lines[0]);
    if (store.entries().empty()) return report.faults.push_back("the game saved nothing in the whole run");
    if (!engine::SameSettings(fromDisk.entries(), store.entries()))
        report.faults.push_back("the save on disk differs from the store in memory");
    report.keysSaved = static_cast<int>(fromDisk.entries().size());
}

}  // namespace

std::string SoakReport::Summary() const {
    return fmt::format("{:.0f} game seconds, {} frames, {} checks of {} values; entities {} at start, {} at most, {} at the end; "
                       "{} keys saved; {} faults",
                       seconds, frames, checks, valuesChecked, entitiesAtStart, mostEntities, entitiesAtEnd, keysSaved,
                       faults.size());
}

SoakReport RunSoak(const SoakConfig& config) {
    SoakReport report;
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    engine::TypeRegistry types;
    game::RegisterAllTypes(types);
    engine::RuntimeConfig runtimeConfig{.contentDir = config.contentDir,
                                        .generatedDir = config.generatedDir,
                                        .dataDir = config.dataDir,
                                        .seed = config.seed,
                                        .now = "2026-12-23T20:00:00+09:00"};
    std::string why;
    auto runtime = engine::MakeRuntime(types, std::move(runtimeConfig), why);
    if (!runtime) return report.faults.push_back(why), report;
    std::vector<engine::LoadError> errors;
    if (!runtime->LoadScene(config.scene, errors)) return report.faults.push_back(engine::FormatErrors(errors)), report;

    double seconds = config.seconds;
    if (config.days > 0) {
        // A day is one sky cycle: 1 / |coff| seconds of the day-cycle component.
        double coff = 0;
        const engine::Value dump = engine::DumpScene(runtime->scene());
        for (const auto& [path, entity] : dump.Members())
            if (const engine::Value* sky = entity.Find("MatColorController")) Number(*sky, "coff", coff);
        if (coff == 0) return report.faults.push_back("the scene has no day cycle (MatColorController.coff) to count days by"), report;
        seconds = config.days / std::fabs(coff);
    }
    report.seconds = seconds;
    std::vector<engine::InputEvent> events;
    engine::InputScriptError scriptError;
    if (!engine::ParseInputScript(RandomSession(config.seed, {.seconds = seconds}), events, scriptError))
        return report.faults.push_back("session line " + std::to_string(scriptError.line) + ": " + scriptError.message), report;
    engine::InputScriptPlayer player(std::move(events));

    report.entitiesAtStart = report.mostEntities = runtime->scene().entityCount();
    // Spawned clouds, fish and slots come and go; a run that keeps gaining entities is leaking them.
    const std::size_t bound = report.entitiesAtStart * 2 + 200;
    const auto frames = static_cast<long long>(std::llround(seconds / kStep));
    double nextCheck = 0;
    for (long long f = 0; f < frames && report.faults.size() < 20; ++f) {
        player.FeedFrame(*runtime, runtime->UpcomingFrameTime(kStep));
        runtime->RunFrame(kStep);
        ++report.frames;
        std::size_t count = runtime->scene().entityCount();
        report.mostEntities = std::max(report.mostEntities, count);
        if (count > bound) {
            report.faults.push_back(fmt::format("at {:.1f} s: {} entities, more than {}", runtime->time().time, count, bound));
            break;
        }
        if (runtime->time().time >= nextCheck) {
            CheckValues(engine::DumpScene(runtime->scene()), runtime->time().time, report);
            nextCheck += config.checkEvery;
        }
    }
    CheckValues(engine::DumpScene(runtime->scene()), runtime->time().time, report);
    report.entitiesAtEnd = runtime->scene().entityCount();
    if (!config.dataDir.empty()) CheckSaveOnDisk(*runtime, config.dataDir, report);
    return report;
}

}  // namespace robust
