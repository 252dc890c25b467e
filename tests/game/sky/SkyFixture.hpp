// The sky fixture scene, with fields patched per test before it loads, in a harness with the game's types.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/reflect/Json.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Resources.hpp"
#include "game/GameTypes.hpp"
#include "tests/support/Harness.hpp"

namespace skytest {

class SceneText {
public:
    explicit SceneText(std::string_view fixture) {
        std::string text, why;
        EXPECT_TRUE(engine::ReadTextFile(engine::test::FixturePath(fixture), text, why)) << why;
        engine::JsonError error;
        EXPECT_TRUE(engine::ParseJson(text, doc_, error)) << error.ToString();
    }

    // Sets a field of the component `type` on the root entity `entity`.
    SceneText& Set(std::string_view entity, std::string_view type, std::string_view field, engine::Value value) {
        engine::Value* fields = FindFields(entity, type);
        EXPECT_NE(fields, nullptr) << entity << " has no " << type;
        if (fields) fields->Set(field, std::move(value));
        return *this;
    }
    // Sets the own active flag of the root entity `entity`.
    SceneText& Active(std::string_view entity, bool active) {
        for (auto& e : doc_.Find("entities")->Items())
            if (e.Find("name")->AsString() == entity) e.Set("active", active);
        return *this;
    }
    // Appends a root entity given as JSON text.
    SceneText& AddEntity(std::string_view json) {
        engine::Value entity;
        engine::JsonError error;
        EXPECT_TRUE(engine::ParseJson(json, entity, error)) << error.ToString();
        doc_.Find("entities")->PushBack(std::move(entity));
        return *this;
    }
    std::string Json() const { return engine::ToJson(doc_); }

private:
    engine::Value* FindFields(std::string_view entity, std::string_view type) {
        for (auto& e : doc_.Find("entities")->Items()) {
            if (e.Find("name")->AsString() != entity) continue;
            for (auto& c : e.Find("components")->Items())
                if (c.Find("type")->AsString() == type) return c.Find("fields");
        }
        return nullptr;
    }
    engine::Value doc_;
};

// A harness with the game's types and the spawner's 8 x 2 unit sprite.
inline std::unique_ptr<engine::test::Harness> Load(const SceneText& scene) {
    auto h = std::make_unique<engine::test::Harness>(game::RegisterAllTypes);
    h->runtime().resources().Add("sprite", "cloudarea", std::make_shared<engine::Sprite>("cloudarea", 800, 200));
    EXPECT_TRUE(h->LoadText(scene.Json(), "sky.json"));
    return h;
}

}  // namespace skytest
