// One frame of a local game's client drawn headless from the generated data
// set: each saucer kind undamaged (top row) and at half health (middle row),
// and a smoking wreck below. Read back, saved as a PNG for review, and
// checked by drawing the same world again with parts hidden: the pilot sits
// in the hull's glass dome, above its solid disc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "fx/SmokeEffect.h"
#include "game/controller/GameController.h"
#include "game/enemies/UfoSaucerAlien.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerChickVariant.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameResource.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

// The frame as HudFrameRig reads it: 800 x 480, bottom row first, one
// logical unit a pixel with (0, 0) in the middle.
struct SaucerFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

int saucerFrameGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift < 24; shift += 8)
        gap = std::max(gap, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return gap;
}

// Pixels of the box where two frames differ visibly.
int saucerFrameChanged(const SaucerFrame& a, const SaucerFrame& b, int cx, int cy, int rx, int ry) {
    int n = 0;
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) n += saucerFrameGap(a.at(x, y), b.at(x, y)) > 40 ? 1 : 0;
    return n;
}

}  // namespace

TEST(UfoSaucerFrame, SaucersAtBothStagesAndASmokingWreckFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();

    // Columns: chick saucer, chicken saucer, the variant, the alien; rows:
    // undamaged, half.
    constexpr int COLUMNS = 4;
    const float columns[COLUMNS] = {-300.0f, -100.0f, 100.0f, 300.0f};
    const float rows[2] = {140.0f, 20.0f};
    UfoSaucer* saucers[2][COLUMNS] = {};
    UfoSaucerWreck* wreck = nullptr;
    GameObject* shooter = nullptr;
    rig.onServer([&] {
        OqaBase* enemies = controllers[0]->getLayer(LAYER_ENEMIES);
        shooter = createInOrder(new GameObject(), controllers[0], [](GameObject*) {});
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < COLUMNS; ++col) {
                const Vector at(columns[col], rows[row]);
                // Upright: the dome up the screen.
                auto place = [&](UfoSaucer* u) { NavigatorJumpToRPC::send(u->navigator.get(), at, HALF_PI, nullptr); };
                if (col == 0)
                    saucers[row][col] = createInOrder<UfoSaucerChick>(
                        new UfoSaucerChick(), enemies, [](UfoSaucerChick* u) { u->construct(); }, place);
                else if (col == 1)
                    saucers[row][col] = createInOrder<UfoSaucerRazizor>(
                        new UfoSaucerRazizor(), enemies, [](UfoSaucerRazizor* u) { u->construct(); }, place);
                else if (col == 2)
                    saucers[row][col] = createInOrder<UfoSaucerChickVariant>(
                        new UfoSaucerChickVariant(), enemies, [](UfoSaucerChickVariant* u) { u->construct(); },
                        place);
                else
                    saucers[row][col] = createInOrder<UfoSaucerAlien>(
                        new UfoSaucerAlien(), enemies, [](UfoSaucerAlien* u) { u->construct(); }, place);
            }
        // Thrown up from low in the field: it rises and turns while it smokes.
        wreck = createInOrder<UfoSaucerWreck>(new UfoSaucerWreck(), enemies, [](UfoSaucerWreck* w) {
            w->construct(Vector(0.0f, -190.0f), 0.0f, 0.3f, Vector(0.0f, 120.0f), 0.0f);
        });
    });
    rig.step(1);
    for (int col = 0; col < COLUMNS; ++col) {
        UfoSaucer* u = saucers[1][col];
        rig.onServer([&] { u->takeDamage(nullptr, shooter, u->maxHitPoints / 2, 1, false, nullptr, u->position); });
    }
    rig.step(12);

    UfoSaucer* twins[2][COLUMNS] = {};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < COLUMNS; ++col) {
            twins[row][col] = rig.twinOnClient(saucers[row][col]);
            ASSERT_NE(twins[row][col], nullptr);
            EXPECT_EQ(twins[row][col]->damageStage, row);
        }
    UfoSaucerWreck* wreckTwin = rig.twinOnClient(wreck);
    ASSERT_NE(wreckTwin, nullptr);
    EXPECT_EQ(twins[0][0]->pSkin, findGameResource<Skin>(L"ufoPilot:2"));
    EXPECT_EQ(twins[1][0]->pSkin, findGameResource<Skin>(L"ufoPilot:3"));
    EXPECT_EQ(twins[0][1]->pSkin, findGameResource<Skin>(L"ufoPilot:4"));
    EXPECT_EQ(twins[1][1]->pSkin, findGameResource<Skin>(L"ufoPilot:5"));
    EXPECT_EQ(twins[0][3]->pSkin, findGameResource<Skin>(L"ufoPilot:0"));
    EXPECT_EQ(twins[1][3]->pSkin, findGameResource<Skin>(L"ufoPilot:1"));
    // The trail lies in the back layer on the client.
    int puffs = 0;
    for (BasicLink* link = controllers[1]->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        puffs += dynamic_cast<SmokeEffect*>(static_cast<OqaBase*>(link)) != nullptr;
    EXPECT_GE(puffs, 3);

    // Each of the saucer's own two pictures can be taken away for a frame.
    // The chicken's helmet counts as its pilot unless asked for apart.
    auto drawWith = [&](bool bPilots, bool bHulls, const char* png, bool bHelmets = true) {
        Skin* kept[2][COLUMNS][2] = {};
        Skin* helmets[2] = {};
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < COLUMNS; ++col) {
                UfoSaucer* u = twins[row][col];
                kept[row][col][0] = u->pSkin;
                kept[row][col][1] = u->hull.pSkin;
                if (!bPilots) u->pSkin = nullptr;
                if (!bHulls) u->hull.pSkin = nullptr;
            }
        for (int row = 0; row < 2; ++row) {
            auto* chicken = static_cast<UfoSaucerRazizor*>(twins[row][1]);
            helmets[row] = chicken->pilotOverlay.pSkin;
            if (!bPilots || !bHelmets) chicken->pilotOverlay.pSkin = nullptr;
        }
        f.draw();
        if (png) {
            EXPECT_TRUE(f.save(testOutputPath(png)));
        }
        SaucerFrame frame{f.readFrame()};
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < COLUMNS; ++col) {
                twins[row][col]->pSkin = kept[row][col][0];
                twins[row][col]->hull.pSkin = kept[row][col][1];
            }
        for (int row = 0; row < 2; ++row) static_cast<UfoSaucerRazizor*>(twins[row][1])->pilotOverlay.pSkin = helmets[row];
        return frame;
    };
    const SaucerFrame whole = drawWith(true, true, "ufo-saucer-frame.png");
    const SaucerFrame pilotsOnly = drawWith(true, false, nullptr);
    const SaucerFrame hullsOnly = drawWith(false, true, nullptr);
    const SaucerFrame empty = drawWith(false, false, nullptr);
    const SaucerFrame bareHeads = drawWith(true, false, "ufo-saucer-pilots.png", false);
    const SaucerFrame wholeBare = drawWith(true, true, nullptr, false);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < COLUMNS; ++col) EXPECT_NEAR(twins[row][col]->rotation.z, 0.0f, 0.081f);

    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < COLUMNS; ++col) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << col);
            const int cx = int(columns[col]);
            const int cy = int(rows[row]);
            // Both pictures show on their own; the pilot's head is up in the dome.
            const int domeY = cy + 12;
            EXPECT_GT(saucerFrameChanged(pilotsOnly, empty, cx, domeY, 8, 8), 100);
            EXPECT_GT(saucerFrameChanged(hullsOnly, empty, cx, cy, 48, 24), 400);
            // The pilot shows through the glass, and the glass lies over it:
            // where both draw, the whole frame is not the bare pilot.
            EXPECT_GT(saucerFrameChanged(wholeBare, hullsOnly, cx, domeY, 7, 7), 100);
            int both = 0, glassOver = 0;
            for (int y = domeY - 7; y <= domeY + 7; ++y)
                for (int x = cx - 7; x <= cx + 7; ++x) {
                    const uint32_t hullPixel = hullsOnly.at(x, y), pilotPixel = bareHeads.at(x, y);
                    if (saucerFrameGap(hullPixel, empty.at(x, y)) <= 40 || saucerFrameGap(pilotPixel, empty.at(x, y)) <= 40)
                        continue;
                    ++both;
                    glassOver += saucerFrameGap(wholeBare.at(x, y), pilotPixel) > 20;
                }
            EXPECT_GT(both, 100);
            EXPECT_GT(glassOver, both * 3 / 4);
            // Nothing of the pilot under the solid disc: there the frame is the hull's.
            EXPECT_LT(saucerFrameChanged(wholeBare, hullsOnly, cx, cy - 6, 30, 5), 5);
        }
    // The chicken's helmet draws last, over the hull.
    for (int row = 0; row < 2; ++row)
        EXPECT_GT(saucerFrameChanged(whole, wholeBare, int(columns[1]), int(rows[row]) + 12, 8, 8), 100);
    // The two stages of a kind show different pilots.
    for (int col = 0; col < COLUMNS; ++col) {
        int differ = 0;
        for (int dy = 5; dy <= 19; ++dy)
            for (int dx = -7; dx <= 7; ++dx) {
                const int x = int(columns[col]) + dx;
                differ += saucerFrameGap(bareHeads.at(x, int(rows[0]) + dy), bareHeads.at(x, int(rows[1]) + dy)) > 40;
            }
        EXPECT_GT(differ, 30) << "column " << col;
    }
    // The wreck draws its hull where it is.
    const int wx = int(wreckTwin->position.x), wy = int(wreckTwin->position.y);
    wreckTwin->bHidden = true;
    const SaucerFrame noWreck = drawWith(true, true, nullptr);
    wreckTwin->bHidden = false;
    EXPECT_GT(saucerFrameChanged(whole, noWreck, wx, wy, 48, 30), 400);
}
