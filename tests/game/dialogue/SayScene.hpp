// A speech UI (canvas, panel, mouth image, label, next-tap icon), a target label and a flowchart whose
// story the test writes: what the spoken-line tests load.
#pragma once

#include <string>

namespace saytest {

// One SayDO command on the speech UI; `extra` adds members (",\"clicktoNext\": false"); an empty
// `target` leaves the target text object out.
inline std::string Say(const std::string& text, const std::string& extra = "", const std::string& target = "@Target") {
    std::string targetMember = target.empty() ? "" : R"("targetTextObject": ")" + target + R"(", )";
    return R"({"command": "SayDO", "text": )" + text + ", " + targetMember + R"("txtMessage": "@Say/Panel/Message",
      "txtSize": 52, "wordSpeed": 0.05, "iconNextTap": "@Say/Panel/Icon", "sayPanel": "@Say/Panel",
      "sayCanvas": "@Say", "kuti": "@Say/Kuti")" + extra + "}";
}

// `commands` is the JSON of the start block's commands.
inline std::string Scene(const std::string& commands) {
    return R"({"assets": {"story:talk": {
        "variables": {"who": {"type": "string", "value": "<b>焚き火</b>"}},
        "blocks": [{"name": "Talk", "event": "start", "commands": [)" + commands + R"(]}]}},
      "entities": [
        {"name": "Story", "components": [{"type": "Flowchart", "fields": {"story": "story:talk"}}]},
        {"name": "Target", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Say", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
          {"name": "Kuti", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [1, 1, 1, 0]}}]},
          {"name": "Panel", "active": false, "components": [{"type": "RectTransform"},
              {"type": "Image", "fields": {"color": [1, 1, 1, 0]}}], "children": [
            {"name": "Message", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "old", "color": [0, 0, 0, 0]}}]},
            {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [1, 1, 1, 0]}}]}
          ]}
        ]}
      ]})";
}

}  // namespace saytest
