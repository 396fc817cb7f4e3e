// One frame of a local game's client drawn headless from the generated data
// set: chickens of every body style and face, a grey one, the armoured and
// the pilot kind; every chick kind and the frozen chick; eggs at scale 1
// and 5; an egg shell at each damage stage. Read back, saved as PNGs for
// review, and checked by drawing the same world again with parts hidden:
// the wings lie behind the body, the face and the chicks' eyes in front.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/controller/GameController.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickFrozen.h"
#include "game/enemies/ChickFrozenRPCs.h"
#include "game/enemies/ChickMinion.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/ChickScuba.h"
#include "game/enemies/ChickTumble.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/Egg5.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

// The frame as HudFrameRig reads it: 800 x 480, bottom row first, one
// logical unit a pixel with (0, 0) in the middle.
struct EnemiesFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

int enemiesFrameChannelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift < 24; shift += 8)
        gap = std::max(gap, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return gap;
}

// A part shows at a pixel where its frame differs from the empty one.
bool enemiesFrameShows(const EnemiesFrame& part, const EnemiesFrame& empty, int x, int y) {
    return enemiesFrameChannelGap(part.at(x, y), empty.at(x, y)) > 40;
}

// Where the `over` part and the `under` part both show and look different
// alone: how many such pixels, and at how many of them the frame of both
// looks more like the `over` part than the `under` one.
struct EnemiesFrameOverlap {
    int distinct = 0;
    int asOver = 0;
};

EnemiesFrameOverlap enemiesFrameOverlap(const EnemiesFrame& both, const EnemiesFrame& over, const EnemiesFrame& under,
                                        const EnemiesFrame& empty, int cx, int cy, int rx, int ry) {
    EnemiesFrameOverlap o;
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) {
            if (!enemiesFrameShows(over, empty, x, y) || !enemiesFrameShows(under, empty, x, y)) continue;
            if (enemiesFrameChannelGap(over.at(x, y), under.at(x, y)) <= 40) continue;
            ++o.distinct;
            if (enemiesFrameChannelGap(both.at(x, y), over.at(x, y)) <
                enemiesFrameChannelGap(both.at(x, y), under.at(x, y)))
                ++o.asOver;
        }
    return o;
}

int enemiesFrameShowing(const EnemiesFrame& f, const EnemiesFrame& empty, int cx, int cy, int rx, int ry) {
    int n = 0;
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) n += enemiesFrameShows(f, empty, x, y);
    return n;
}

}  // namespace

TEST(EnemiesFrame, ChickensChicksEggsAndShellsFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();

    struct ChickenLook {
        const char* name;
        int kind;  // 0 plain, 1 armoured, 2 pilot
        int32_t body;
        int32_t face;
        float brightness;
        // Of the pixels where face and body differ, the tenths at least that show the face.
        int faceTenths;
    };
    // The dive helmet's glass lets the body through.
    const ChickenLook looks[] = {
        {"zig-zag, plain face", 0, 0, 0, 1.0f, 9},    {"zig-zag, dive helmet", 0, 0, 2, 1.0f, 7},
        {"pilot body, helmet", 0, 1, 1, 1.0f, 9},     {"metal body, fourth face", 0, 2, 3, 1.0f, 9},
        {"grey zig-zag", 0, 0, 0, 0.4f, 9},           {"armoured kind", 1, 2, 3, 1.0f, 9},
        {"pilot kind", 2, 1, 1, 1.0f, 9},
    };
    constexpr int CHICKEN_ROW = 140;
    constexpr int CHICK_ROW = 30;
    constexpr int SHELL_ROW = -80;
    auto column = [](int i) { return -330 + 110 * i; };

    std::vector<Razizor*> chickens;
    std::vector<Chick*> chicks;
    ChickFrozen* frozen = nullptr;
    std::vector<Egg5*> eggs;
    std::vector<Eggshell*> shells;
    int32_t stages = 0;
    rig.onServer([&] {
        OqaBase* enemies = controllers[0]->getLayer(LAYER_ENEMIES);
        auto place = [](Enemy* e, int x, int y) {
            // Heading up the screen, the way the pictures stand upright.
            NavigatorJumpToRPC::send(e->navigator.get(), Vector(float(x), float(y)), HALF_PI, nullptr);
        };
        for (int i = 0; i < 7; ++i) {
            const ChickenLook& l = looks[i];
            Razizor* made = l.kind == 1 ? new RazizorMetal() : l.kind == 2 ? new RazizorPilot() : new Razizor();
            chickens.push_back(createInOrder<Razizor>(
                made, enemies, [](Razizor* r) { RazizorConstructRPC::send(r); },
                [&](Razizor* r) {
                    RazizorSetBodySkinRPC::send(r, l.body, 0);
                    RazizorSetFaceSkinRPC::send(r, l.face);
                    RazizorSetBrightnessRPC::send(r, l.brightness);
                    place(r, column(i), CHICKEN_ROW);
                }));
        }
        Chick* kinds[] = {new Chick(), new ChickScuba(), new ChickTumble(), new ChickMinion()};
        for (int i = 0; i < 4; ++i)
            chicks.push_back(createInOrder<Chick>(
                kinds[i], enemies, [](Chick* c) { ChickConstructRPC::send(c); },
                [&](Chick* c) { place(c, column(i), CHICK_ROW); }));
        frozen = createInOrder<ChickFrozen>(
            new ChickFrozen(), enemies, [](ChickFrozen* c) { ChickFrozenConstructRPC::send(c); },
            [&](ChickFrozen* c) { place(c, column(4), CHICK_ROW); });
        // Still eggs of scale 1 and 5, turned down the screen as chickens drop them.
        for (float scale : {1.0f, 5.0f}) {
            const Vector at(scale == 1.0f ? 170.0f : 310.0f, float(SHELL_ROW));
            eggs.push_back(createInOrder<Egg5>(new Egg5(), controllers[0]->getLayer(LAYER_ENEMY_BULLETS),
                                               [&](Egg5* e) { e->construct(true, at, 0.0f, -HALF_PI, 0.0f, scale); }));
        }
        // One shell a stage, each hit down to its stage from full hit points.
        for (int32_t stage = 0; stage == 0 || stage < stages; ++stage) {
            Eggshell* shell = createInOrder<Eggshell>(
                new Eggshell(), enemies, [](Eggshell* e) { e->construct(0, 0.8f); },
                [&](Eggshell* e) { place(e, column(stage), SHELL_ROW); });
            stages = shell->classprop_numDamageStages;
            const int32_t step = shell->maxHitPoints / stages;
            if (stage > 0) shell->takeDamage(nullptr, nullptr, step * stage, 0, false, nullptr, shell->position);
            shells.push_back(shell);
        }
    });
    ASSERT_EQ(stages, 4);
    // The client's copies take their places and their first looks.
    rig.step(3);

    auto twinOf = [&](auto* o) { return rig.twinOnClient(o); };
    std::vector<Renderable*> wings, faces, bodies;
    for (Razizor* r : chickens) {
        Razizor* t = twinOf(r);
        ASSERT_NE(t, nullptr);
        wings.push_back(&t->wings);
        faces.push_back(&t->face);
        bodies.push_back(t);
    }
    for (Chick* c : chicks) {
        Chick* t = twinOf(c);
        ASSERT_NE(t, nullptr);
        faces.push_back(&t->eyes);
        bodies.push_back(t);
    }
    bodies.push_back(twinOf(frozen));
    for (Egg5* e : eggs) bodies.push_back(twinOf(e));
    for (int32_t stage = 0; stage < stages; ++stage) {
        Eggshell* t = twinOf(shells[size_t(stage)]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->damageStage, stage);
        EXPECT_EQ(t->pSkin, t->shellTexture->skins[size_t(stage)]);
        bodies.push_back(t);
    }
    for (Renderable* r : bodies) ASSERT_NE(r, nullptr);

    // The same world drawn with parts hidden.
    auto drawWith = [&](bool bWings, bool bBodies, bool bFaces, const char* png) {
        for (Renderable* r : wings) r->bHidden = !bWings;
        for (Renderable* r : bodies) r->bHidden = !bBodies;
        for (Renderable* r : faces) r->bHidden = !bFaces;
        f.draw();
        if (png) {
            EXPECT_TRUE(f.save(testOutputPath(png)));
        }
        EnemiesFrame frame{f.readFrame()};
        for (Renderable* r : wings) r->bHidden = false;
        for (Renderable* r : bodies) r->bHidden = false;
        for (Renderable* r : faces) r->bHidden = false;
        return frame;
    };
    const EnemiesFrame whole = drawWith(true, true, true, "enemies-frame.png");
    const EnemiesFrame empty = drawWith(false, false, false, nullptr);
    const EnemiesFrame wingsOnly = drawWith(true, false, false, "enemies-frame-wings.png");
    const EnemiesFrame bodiesOnly = drawWith(false, true, false, "enemies-frame-bodies.png");
    const EnemiesFrame facesOnly = drawWith(false, false, true, "enemies-frame-faces.png");
    const EnemiesFrame faceless = drawWith(true, true, false, nullptr);

    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(looks[i].name);
        const int x = column(i);
        EXPECT_GT(enemiesFrameShowing(wingsOnly, empty, x, CHICKEN_ROW, 50, 30), 300) << "wings";
        EXPECT_GT(enemiesFrameShowing(bodiesOnly, empty, x, CHICKEN_ROW, 50, 30), 300) << "body";
        EXPECT_GT(enemiesFrameShowing(facesOnly, empty, x, CHICKEN_ROW, 50, 30), 300) << "face";
        // Where wings and body overlap, the body shows.
        const EnemiesFrameOverlap body = enemiesFrameOverlap(faceless, bodiesOnly, wingsOnly, empty, x, CHICKEN_ROW, 50, 30);
        EXPECT_GT(body.distinct, 30) << "wings under the body";
        EXPECT_GE(body.asOver * 10, body.distinct * 9) << body.asOver << " of " << body.distinct;
        // Where the face and the rest overlap, the face shows.
        const EnemiesFrameOverlap face = enemiesFrameOverlap(whole, facesOnly, faceless, empty, x, CHICKEN_ROW, 50, 30);
        EXPECT_GT(face.distinct, 30) << "face over the body";
        EXPECT_GE(face.asOver * 10, face.distinct * looks[i].faceTenths) << face.asOver << " of " << face.distinct;
    }
    // The grey chicken shows the first one's picture at 0.4 of its brightness.
    double sum[2] = {0.0, 0.0};
    int counted[2] = {0, 0};
    for (int which : {0, 1}) {
        const int x = column(which == 0 ? 0 : 4);
        for (int y = CHICKEN_ROW - 30; y <= CHICKEN_ROW + 30; ++y)
            for (int dx = -50; dx <= 50; ++dx) {
                // The pixels of the first one's body, at either place.
                if (!enemiesFrameShows(bodiesOnly, empty, column(0) + dx, y)) continue;
                const uint32_t c = bodiesOnly.at(x + dx, y);
                sum[which] += double((c & 255) + ((c >> 8) & 255) + ((c >> 16) & 255));
                ++counted[which];
            }
    }
    ASSERT_EQ(counted[0], counted[1]);
    ASSERT_GT(sum[0], 0.0);
    EXPECT_NEAR(sum[1] / sum[0], 0.4, 0.05);

    // Chicks: bodies everywhere; eyes in front on all but the diver.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int x = column(i);
        EXPECT_GT(enemiesFrameShowing(bodiesOnly, empty, x, CHICK_ROW, 30, 30), 300) << "body";
        const int eyes = enemiesFrameShowing(facesOnly, empty, x, CHICK_ROW, 30, 30);
        if (i == 1) {
            EXPECT_EQ(eyes, 0) << "the diver has no eyes";
            continue;
        }
        EXPECT_GT(eyes, 10) << "eyes";
        const EnemiesFrameOverlap o = enemiesFrameOverlap(whole, facesOnly, bodiesOnly, empty, x, CHICK_ROW, 30, 30);
        EXPECT_GT(o.distinct, 10) << "eyes over the body";
        EXPECT_GE(o.asOver * 10, o.distinct * 9) << o.asOver << " of " << o.distinct;
    }
    EXPECT_GT(enemiesFrameShowing(bodiesOnly, empty, column(4), CHICK_ROW, 30, 30), 300) << "frozen chick";
    // The egg at scale 5 is the larger pair's frame at 2.5: far bigger.
    const int smallEgg = enemiesFrameShowing(bodiesOnly, empty, 170, SHELL_ROW, 30, 30);
    const int bigEgg = enemiesFrameShowing(bodiesOnly, empty, 310, SHELL_ROW, 60, 60);
    EXPECT_GT(smallEgg, 100);
    EXPECT_GT(bigEgg, 4 * smallEgg);
    for (int32_t stage = 0; stage < stages; ++stage)
        EXPECT_GT(enemiesFrameShowing(bodiesOnly, empty, column(stage), SHELL_ROW, 40, 40), 1000) << "shell " << stage;
}
