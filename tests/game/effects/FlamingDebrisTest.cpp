// Flaming debris: the emitter's three smoke layers, its pieces and their
// debris sprites, the puffs every eighth of a second and the end.
#include <gtest/gtest.h>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "game/effects/DebrisPiece.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/FlamingDebrisPiece.h"
#include "platform/ProgramRandom.h"
#include "support/EffectPictures.h"

namespace {

FlamingDebrisEmitter* shipExplosion(Texture* debris, int count) {
    return new FlamingDebrisEmitter(debris, count, 0x80000080u, 0, 0xff0000ffu, Vector(0, 0, 0), 0, HALF_PI,
                                    THREE_HALF_PI, 200, 400, 0.5f, 1.0f, 1.0, 0.125, 0xff000080u, 0x8000ffffu,
                                    0x80000040u);
}

}  // namespace

TEST(FlamingDebrisEmitter, LayersFirstThenPiecesEachWithItsSprite) {
    EffectPictures pictures;
    struct Case {
        bool bSprite;
        int count;
        unsigned children;
    };
    for (const Case c : {Case{false, 0, 3}, Case{true, 0, 3}, Case{false, 5, 8}, Case{true, 5, 13}}) {
        SCOPED_TRACE(c.count * 2 + c.bSprite);
        seedProgramRandom(11);
        OqaBase layer;
        FlamingDebrisEmitter* emitter = shipExplosion(c.bSprite ? pictures.texture(L"debrisPanel") : nullptr, c.count);
        layer.appendChild(emitter);
        ASSERT_EQ(emitter->getChildCount(), c.children);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(emitter->getChild(i), emitter->smokeLayers[i]);
            EXPECT_EQ(emitter->smokeLayers[i]->getChildCount(), 0u);
        }
        for (BasicLink* link = emitter->getChild(3); link; link = link->next) {
            auto* piece = dynamic_cast<FlamingDebrisPiece*>(link);
            ASSERT_NE(piece, nullptr);
            // Strength k in (0.25, 1]: speed 400 + (200 - 400) k, size 0.5 + (1 - 0.5) k, rate 0.25 + 0.75 k.
            const double k = (piece->rate - 0.25) / 0.75;
            EXPECT_GT(k, 0.25 - 1e-6);
            EXPECT_LE(k, 1.0 + 1e-6);
            EXPECT_NEAR(std::hypot(piece->velocity.x, piece->velocity.y), 400.0 - 200.0 * k, 1e-2);
            EXPECT_NEAR(piece->size, 0.5 + 0.5 * k, 1e-5);
            // 0.125 s of flight already done.
            EXPECT_NEAR(piece->position.x, piece->velocity.x * 0.125f, 1e-3);
            EXPECT_EQ(piece->layers[0], emitter->smokeLayers[0]);
            EXPECT_EQ(piece->layers[2], emitter->smokeLayers[2]);
            if (c.bSprite) {
                auto* sprite = dynamic_cast<DebrisPiece*>(link->next);
                ASSERT_NE(sprite, nullptr);
                EXPECT_TRUE(sprite->bFade);
                EXPECT_DOUBLE_EQ(sprite->timeFactor, piece->rate);
                EXPECT_EQ(sprite->velocity.x, piece->velocity.x);
                link = link->next;
            }
        }
        // With empty layers the emitter goes in its first tick.
        if (c.count == 0) {
            layer.tick(0, 1.0 / 60);
            layer.tick(0, 1.0 / 60);
            EXPECT_EQ(layer.getChildCount(), 0u);
        }
    }
}

// A piece of rate 1 puffs in its first tick and then every 0.125 s while it
// flies: eight puffs in its second at 60 frames a second; then it waits for
// its puff emitters and goes.
TEST(FlamingDebrisPiece, PuffsEightTimesASecondAndEndsAfterItsFlight) {
    EffectPictures pictures;
    struct Case {
        double rate;
        int frames, puffs;
    };
    for (const Case c : {Case{1.0, 60, 8}, Case{2.0, 30, 4}, Case{0.5, 120, 15}}) {
        SCOPED_TRACE(c.rate);
        OqaBase layers[3];
        OqaBase parent;
        auto* piece = new FlamingDebrisPiece(0x80000080u, 0, 0xff0000ffu, 0xff000080u, 0x8000ffffu, 0x80000040u,
                                             Vector(0, 0, 0), 0, HALF_PI, 300, 1.0f, c.rate, 0.0, &layers[0],
                                             &layers[1], &layers[2]);
        parent.appendChild(piece);
        int puffs = 0;
        float lastY = piece->position.y;
        for (int frame = 0; frame < c.frames + 20 && parent.firstChild; ++frame) {
            const double timerBefore = piece->puffTimer;
            parent.tick(0, 1.0 / 60);
            if (!parent.firstChild) break;
            if (piece->puffTimer == 0.0 && timerBefore != 0.0) ++puffs;
            // Flying until just before 1 / rate seconds, then still.
            if (frame < c.frames - 1) {
                EXPECT_NE(piece->position.y, lastY) << "flying at frame " << frame;
            }
            if (frame > c.frames) {
                EXPECT_EQ(piece->position.y, lastY) << "still at frame " << frame;
            }
            lastY = piece->position.y;
        }
        EXPECT_EQ(puffs, c.puffs);
        EXPECT_EQ(parent.getChildCount(), 0u);
    }
}
