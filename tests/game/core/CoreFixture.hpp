// A campfire-like fixture for the core: a counter with its two gauges and seven labels, the offline-time
// pair, and a saved-state component wired to them.
#pragma once

#include <string>

#include "game/GameTypes.hpp"
#include "tests/support/Harness.hpp"

namespace coretest {

inline std::string Label(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
}

inline std::string Gauge(const std::string& name) {
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "RectTransform"}, {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100}}]})";
}

// The counter's scene; `counterFields` adds to (or replaces) the counter's fields.
// `extraRoots` are more root entities (each starting with a comma).
inline std::string CounterScene(const std::string& counterFields = R"("hpTime": 1)", const std::string& extraRoots = "") {
    return R"({"entities": [
      {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)" +
           Gauge("HpGauge") + "," + Gauge("HpGauge2") + "," + Label("Hp") + "," + Label("Hp2") + "," + Label("MaxHp") + "," +
           Label("MaxHp2") + "," + Label("Kinomi") + "," + Label("Fish") + "," + Label("Fish2") + R"(]},
      {"name": "Game", "children": [
        {"name": "Counter", "components": [{"type": "Counter", "fields": {)" +
           counterFields + R"(,
          "slider": "@UI/HpGauge", "slider2": "@UI/HpGauge2", "ScoreHpText": "@UI/Hp", "ScoreHpText2": "@UI/Hp2",
          "maxHpText": "@UI/MaxHp", "maxHpText2": "@UI/MaxHp2", "ScoreKinomiText": "@UI/Kinomi",
          "ScoreFishText": "@UI/Fish", "ScoreFishText2": "@UI/Fish2"}}]}]})" +
           extraRoots + R"(]})";
}

// The offline-time manager sits on a root: it is the entity that survives scene changes.
inline const char* kOfflinePair = R"(,
      {"name": "Offline", "components": [{"type": "OfflineTimeManager"}]},
      {"name": "Online", "components": [{"type": "OnlineManager", "fields": {"counter": "@Game/Counter"}}]})";

}  // namespace coretest
