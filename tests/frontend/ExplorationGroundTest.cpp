// The exploration scenes' ground as it is drawn: its picture is opaque under everything the character
// walks to and a few steps beyond, so no well, key, chest, stage or sunlit patch stands on the bare
// background colour.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "frontend/Image.hpp"
#include "tests/frontend/support/GameScene.hpp"

namespace {

// The alpha of the flat sprite's picture under the world point (x, z), or -1 off the picture.
int GroundAlphaAt(const engine::SpriteRenderer& ground, const frontend::Image& picture, float x, float z) {
    auto c = ground.WorldCorners();  // bottom left, bottom right, top right, top left
    auto along = [&](const engine::Vector3& to) {
        float ax = to.x - c[0].x, az = to.z - c[0].z;
        return ((x - c[0].x) * ax + (z - c[0].z) * az) / (ax * ax + az * az);
    };
    float u = along(c[1]), v = along(c[3]);
    if (u < 0 || u >= 1 || v < 0 || v >= 1) return -1;
    int px = static_cast<int>(u * static_cast<float>(picture.width));
    int row = static_cast<int>((1 - v) * static_cast<float>(picture.height));  // rows run top to bottom
    return picture.Pixel(px, row)[3];
}

TEST(ExplorationGround, IsDrawnUnderEveryPlaceTheCharacterWalksToAndBeyond) {
    for (const char* scene : {"explore_walk", "explore_dance", "explore_puzzle", "explore_sea"}) {
        SCOPED_TRACE(scene);
        auto loaded = frontendtest::LoadGameScene(scene);
        engine::test::Harness& h = *loaded;
        auto* ground = h.Get<engine::SpriteRenderer>("Ground/Art");
        ASSERT_TRUE(ground && ground->sprite);
        frontend::Image picture;
        std::string why;
        ASSERT_TRUE(frontend::LoadPng(ground->sprite->imagePath(), picture, why)) << why;
        int places = 0;
        for (engine::Entity* e : h.scene().roots()) {
            if (e->name() == "Ground" || (!e->GetComponent<engine::BoxCollider>() && e->name() != "Player")) continue;
            ++places;
            engine::Vector3 at = e->transform().position();
            for (float dz : {0.0f, 3.0f}) {
                EXPECT_GT(GroundAlphaAt(*ground, picture, at.x, at.z + dz), 200)
                    << "under " << e->name() << " at (" << at.x << ", " << at.z << ") and " << dz << " beyond";
            }
        }
        EXPECT_GE(places, 3);
    }
}

}  // namespace
