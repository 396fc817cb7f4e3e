// The route ribbon: rungs every 12 units up to the length, centred on the
// path, its picture repeating along it and spanning frame 0 across it.
#include "game/screens/LadderSprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/paths/BezierPath.h"
#include "support/LoggedEngine.h"

namespace {

// "ladder": a 64 x 32 texture whose frame 0 is its top 64 x 16 row; padded:
// a 256 x 256 texture whose frame 0 is its top-left 64 x 32.
struct LadderWorld {
    LoggedEngine logged;
    ResourceManager resources;
    std::unique_ptr<Texture> texture{nullptr};
    BezierPath path;

    explicit LadderWorld(bool bPadded = false) {
        logged.engine.hq2x = 1;
        logged.engine.pResourceManager = &resources;
        texture.reset(bPadded ? new Texture(256, 256, 0) : new Texture(64, 32, 0));
        for (Skin* s : texture->skins) delete s;
        texture->skins.clear();
        texture->skins.push_back(texture->makeQuad(bPadded ? ImageRect{0, 0, 32, 64} : ImageRect{0, 0, 16, 64}));
        resources.addResource(L"ladder", texture.get());
        // Straight along +x at an even pace.
        path.addKnot({0, 0}, {32, 0});
        path.addKnot({96, 0}, {32, 0});
    }
    ~LadderWorld() { logged.engine.pResourceManager = nullptr; }
};

}  // namespace

TEST(LadderSprite, RungsUpToTheLength) {
    LadderWorld w;
    struct Case {
        float length;
        std::vector<float> rungs;
    };
    const Case cases[] = {
        {30, {0, 12, 24, 30}},
        {24, {0, 12, 24, 24}},
        {0, {0, 0}},
        {-5, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        LadderSprite ladder;
        ladder.setLength(w.path, c.length);
        const VertexBuffer& vb = ladder.quad->vertexBuffer;
        ASSERT_EQ(vb.vertexCount, static_cast<int>(2 * c.rungs.size()));
        for (size_t i = 0; i < c.rungs.size(); ++i) {
            const Vertex& left = vb.data[2 * i];
            const Vertex& right = vb.data[2 * i + 1];
            // 16 wide, centred on the path: the left side first.
            EXPECT_NEAR(left.x, c.rungs[i], 1e-3f);
            EXPECT_NEAR(right.x, c.rungs[i], 1e-3f);
            EXPECT_NEAR(left.y, 8, 1e-3f);
            EXPECT_NEAR(right.y, -8, 1e-3f);
            // u counts texture widths along the path; v spans the top half.
            EXPECT_NEAR(left.u, c.rungs[i] / 64, 1e-5f);
            EXPECT_NEAR(right.u, c.rungs[i] / 64, 1e-5f);
            EXPECT_FLOAT_EQ(left.v, 0.0f);
            EXPECT_FLOAT_EQ(right.v, 0.5f);
        }
    }
}

TEST(LadderSprite, TakesTheWholeTextureAndOwnsItsQuad) {
    LadderWorld w;
    auto* ladder = new LadderSprite();
    EXPECT_EQ(ladder->pSkin, ladder->quad);
    EXPECT_TRUE(ladder->bOwnsSkin);
    EXPECT_EQ(ladder->quad->pTexture, w.texture.get());
    EXPECT_FLOAT_EQ(ladder->quad->size.width, 64.0f);
    EXPECT_FLOAT_EQ(ladder->quad->size.height, 32.0f);
    // Past the texture's width u keeps growing: the picture repeats.
    ladder->setLength(w.path, 90);
    const VertexBuffer& vb = ladder->quad->vertexBuffer;
    EXPECT_NEAR(vb.data[vb.vertexCount - 1].u, 90.0f / 64, 1e-5f);
    delete ladder;  // the quad goes with it (LeakSanitizer)
}

// A picture padded inside a larger texture (the 256 x 256 texture
// simulation): u stays on the picture and starts again at its left edge after
// each picture length, with a second rung in the same place.
TEST(LadderSprite, APaddedPictureRestartsAtItsLeftEdge) {
    LadderWorld w(true);
    // A straight path 150 long.
    BezierPath path;
    path.addKnot({0, 0}, {50, 0});
    path.addKnot({150, 0}, {50, 0});
    LadderSprite ladder;
    ladder.setLength(path, 140);
    const VertexBuffer& vb = ladder.quad->vertexBuffer;
    struct Rung {
        float x;
        float u;
    };
    const Rung rungs[] = {{0, 0},      {12, 0.046875f}, {24, 0.09375f}, {36, 0.140625f}, {48, 0.1875f},
                          {60, 0.234375f}, {64, 0.25f}, {64, 0},        {72, 0.03125f},  {84, 0.078125f},
                          {96, 0.125f},  {108, 0.171875f}, {120, 0.21875f}, {128, 0.25f}, {128, 0},
                          {132, 0.015625f}, {140, 0.046875f}};
    ASSERT_EQ(vb.vertexCount, static_cast<int>(2 * std::size(rungs)));
    for (size_t i = 0; i < std::size(rungs); ++i) {
        SCOPED_TRACE(i);
        for (int side = 0; side < 2; ++side) {
            const Vertex& v = vb.data[2 * i + side];
            EXPECT_NEAR(v.x, rungs[i].x, 1e-3f);
            EXPECT_NEAR(v.u, rungs[i].u, 1e-5f);
            // The picture's rows: its top 32 of 256.
            EXPECT_FLOAT_EQ(v.v, side == 0 ? 0.0f : 0.125f);
            EXPECT_NEAR(v.y, side == 0 ? 16.0f : -16.0f, 1e-3f);
        }
    }
}
