// The corona fan: shard lengths reach the frame's edge, ripple with the
// phase, and the fan is closed; the ready corona spins only when asked.
#include "app/GodCorona.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/GodCoronaSkin.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "support/GraphicsScene.h"

using GodCoronaTest = DrawingTest;

TEST_F(GodCoronaTest, ShardsReachTheEdgeOfASquareFrame) {
    std::unique_ptr<Texture> texture = solidTexture(0xFFFFFFFFu, false);
    const Quad* frame = static_cast<const Quad*>(texture->skins[0]);
    GodCoronaSkin skin(8);
    skin.setTexture(frame);
    // Half the square frame's side in texture coordinates, and half its diagonal.
    const float half = (frame->uv.uRight - frame->uv.uLeft) / 2;
    ASSERT_FLOAT_EQ(frame->uv.vBottom - frame->uv.vTop, 2 * half);
    struct Case {
        int shard;
        float factor;
    };
    const Case cases[] = {{0, 1.0f}, {1, 1.4142135f}, {2, 1.0f}, {4, 1.0f}, {6, 1.0f}, {7, 1.4142135f}};
    for (const Case& c : cases) EXPECT_NEAR(skin.edgeDistances[c.shard], c.factor * half, 1e-6f) << c.shard;
    const Vertex* v = skin.vertexBuffer.data;
    EXPECT_FLOAT_EQ(v[0].u, frame->uv.uLeft + half);
    EXPECT_FLOAT_EQ(v[0].v, frame->uv.vTop + half);
    // Shard 2 points up: its texture row is the top one; shard 1 the top right corner.
    EXPECT_NEAR(v[3].u, frame->uv.uLeft + half, 1e-6f);
    EXPECT_NEAR(v[3].v, frame->uv.vTop, 1e-6f);
    EXPECT_NEAR(v[2].u, frame->uv.uRight, 1e-6f);
    EXPECT_NEAR(v[2].v, frame->uv.vTop, 1e-6f);
    EXPECT_EQ(memcmp(&v[9], &v[1], sizeof(Vertex)), 0);

    // Phase 0: shard 0 at 1.375 W d, the opposite shard at 0.875 W d.
    skin.animate(0.0f);
    const float W = static_cast<float>(texture->width);
    EXPECT_NEAR(v[1].x, 1.375f * W * half, 1e-5f);
    EXPECT_NEAR(v[1].y, 0.0f, 1e-5f);
    EXPECT_NEAR(v[5].x, -0.875f * W * half, 1e-5f);
    EXPECT_EQ(memcmp(&v[9], &v[1], sizeof(Vertex)), 0);
    skin.animate(1.0f);
    EXPECT_NE(v[1].x, 1.375f * W * half);
    EXPECT_EQ(memcmp(&v[9], &v[1], sizeof(Vertex)), 0);
    EXPECT_EQ(v[0].x, 0.0f);
}

TEST_F(GodCoronaTest, SpinsOnlyWithARotationRate) {
    std::unique_ptr<Texture> texture = solidTexture(0xFFFFFFFFu, false);
    const Quad* frame = static_cast<const Quad*>(texture->skins[0]);
    {
        GodCorona still(frame, 0.0f, 2.0);
        EXPECT_EQ(still.getCoronaSkin()->shardCount, 64);
        EXPECT_TRUE(still.bOwnsSkin);
        still.tick(1.0, 0.5);
        EXPECT_EQ(still.rotation.z, 0.0f);
        const float tip = still.getCoronaSkin()->vertexBuffer.data[1].x;
        still.tick(2.0, 0.5);
        EXPECT_NE(still.getCoronaSkin()->vertexBuffer.data[1].x, tip);

        GodCorona spinning(frame, 0.5f, 1.0);
        spinning.tick(1.0, 0.5);
        EXPECT_FLOAT_EQ(spinning.rotation.z, 0.25f);
    }
}
