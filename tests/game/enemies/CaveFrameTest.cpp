// One frame of a local game's client drawn headless from the generated data
// set over the cave level: a crystal at damage stage 3, a plant's bulb at
// stage 10 with its leaves, a tentacle half out along its curve, and a
// submarine beside its mirror. Read back, saved as a PNG for review, and
// checked: each shows where it stands, the broken crystal's tip is gone and
// the two submarines face opposite ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CaveRig.h"
#include "game/controller/GameController.h"
#include "game/enemies/CavePlant.h"
#include "game/enemies/Crystal.h"
#include "game/enemies/Submarine.h"
#include "game/enemies/Tentacle.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorEnemySubmarine.h"
#include "game/level/EditorLevel.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

constexpr int32_t MIRROR_UID = 18;

struct CaveFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

int caveChanged(const CaveFrame& f, const CaveFrame& empty, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += f.at(x, y) != empty.at(x, y);
    return n;
}

A99Object* editorOnServer(GameRig& rig, int32_t uid) {
    return static_cast<A99Object*>(CaveRig::editorObjectOn(rig.server, uid));
}

}  // namespace

TEST(CaveFrame, CrystalPlantTentacleAndSubmarinesFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();

    CaveLevelSpec spec;
    spec.tentaclePicture = L"bossCrab5Tentacle:0";
    spec.crystalAt = Vector(-390.0f, -190.0f, 0.0f);
    spec.plantAt = Vector(-60.0f, -120.0f, 0.0f);
    spec.tentacleAt = Vector(-360.0f, 150.0f, 0.0f);
    spec.submarineAt = Vector(290.0f, 150.0f, 0.0f);
    spec.change = [](EditorLevel& level) {
        static_cast<EditorCrystal*>(EditorLevel::findObjectByUID(level.miscList.get(), CaveRig::CRYSTAL_UID))->scale =
            Vector(0.6f, 0.6f, 1.0f);
        auto* mirror = new EditorEnemySubmarine();
        mirror->editorObjectUID = MIRROR_UID;
        mirror->position = Vector(290.0f, 20.0f, 0.0f);
        mirror->bFlipHorizonal = true;
        mirror->updateVisuals();
        level.miscList->appendChild(mirror);
    };
    // The data archive holds no cave level: each peer gets the level in
    // memory (the controllers delete theirs).
    for (GameController* gc : controllers) gc->getSceneryLoader().setLevel(CaveRig::makeCaveLevel(spec));

    // Spawned by the server; the rail still at 0, the tentacle waits.
    std::vector<GameObject*> made;
    rig.onServer([&] {
        for (int32_t uid :
             {CaveRig::PLANT_UID, CaveRig::CRYSTAL_UID, CaveRig::TENTACLE_UID, CaveRig::SUBMARINE_UID, MIRROR_UID}) {
            A99Object* editor = editorOnServer(rig, uid);
            int32_t index = 0;
            auto* object = static_cast<GameObject*>(editor->spawnInGameObject(&index));
            editor->getSpawnedObjectList()->addChild(object);
            made.push_back(object);
        }
    });
    auto* plant = static_cast<CavePlant*>(made[0]);
    auto* crystal = static_cast<Crystal*>(made[1]);
    auto* tentacle = static_cast<Tentacle*>(made[2]);
    rig.step(2);
    // Crystal to stage 3 (3429 left), plant to stage 10 (500 left); grown in a second.
    rig.onServer([&] {
        crystal->takeDamage(nullptr, nullptr, 6000 - 3429, 0x40, false, nullptr, crystal->position);
        plant->takeDamage(nullptr, nullptr, 500, 0x40, false, nullptr, plant->position);
    });
    rig.step(55);
    // The tentacle half out.
    for (GameController* gc : controllers) gc->getCameraRail().distance = 1.0f;
    Tentacle* twinTentacle = nullptr;
    for (int i = 0; i < 200; ++i) {
        rig.step(1);
        twinTentacle = rig.twinOnClient(tentacle);
        if (twinTentacle && twinTentacle->extension >= 0.5f * twinTentacle->path.totalLength) break;
    }
    ASSERT_NE(twinTentacle, nullptr);
    EXPECT_EQ(twinTentacle->state, Tentacle::STATE_EMERGING);
    auto* twinCrystal = rig.twinOnClient(crystal);
    auto* twinPlant = rig.twinOnClient(plant);
    ASSERT_NE(twinCrystal, nullptr);
    ASSERT_NE(twinPlant, nullptr);
    EXPECT_EQ(twinCrystal->damageStage, 3);
    EXPECT_EQ(twinPlant->damageStage, 10);

    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("cave-frame.png")));
    const CaveFrame whole{f.readFrame()};
    std::vector<Renderable*> shown;
    for (GameObject* g : made) shown.push_back(rig.twinOnClient(g));
    for (Renderable* r : shown) r->bHidden = true;
    f.draw();
    const CaveFrame none{f.readFrame()};
    for (Renderable* r : shown) r->bHidden = false;

    // Crystal: root at -390, scale 0.6; stage 3 keeps circles 0 to 3 (to about
    // x -390 + 0.6 * 262), the tip beyond is gone.
    EXPECT_GT(caveChanged(whole, none, -370, -270, -205, -175), 1500);
    EXPECT_EQ(caveChanged(whole, none, -165, -150, -200, -180), 0);
    // The bulb at the stem's head, x about -60 + half the stem picture.
    const Vector bulb = twinPlant->position;
    EXPECT_GT(caveChanged(whole, none, int(bulb.x) - 20, int(bulb.x) + 20, int(bulb.y) - 20, int(bulb.y) + 20), 1200);
    // Its leaves reach beyond the bulb.
    EXPECT_GT(caveChanged(whole, none, int(bulb.x) - 110, int(bulb.x) + 110, int(bulb.y) - 110, int(bulb.y) + 110),
              caveChanged(whole, none, int(bulb.x) - 55, int(bulb.x) + 55, int(bulb.y) - 55, int(bulb.y) + 55));
    // The tentacle: its front half along the curve from its start, nothing
    // past its tip (the curve's far end is 480 to the right).
    EXPECT_GT(caveChanged(whole, none, -350, -150, 90, 160), 800);
    EXPECT_EQ(caveChanged(whole, none, 60, 130, 100, 200), 0);
    // Both submarines drawn, the second the mirror image of the first about
    // its drawn centre, and neither the mirror image of itself.
    auto box = [&](const Vector& at, int* cx, int* cy) {
        int x0 = 9999, x1 = -9999, y0 = 9999, y1 = -9999;
        for (int y = int(at.y) - 40; y <= int(at.y) + 40; ++y)
            for (int x = int(at.x) - 70; x <= int(at.x) + 70; ++x)
                if (whole.at(x, y) != none.at(x, y)) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        *cx = (x0 + x1) / 2;
        *cy = (y0 + y1) / 2;
        return x1 - x0;
    };
    int px = 0, py = 0, mx = 0, my = 0;
    EXPECT_GT(box(rig.twinOnClient(made[3])->position, &px, &py), 70);
    EXPECT_GT(box(rig.twinOnClient(made[4])->position, &mx, &my), 70);
    int plain = 0, mirrored = 0, self = 0;
    auto lit = [&](int x, int y) { return whole.at(x, y) != none.at(x, y); };
    for (int dy = -30; dy <= 30; ++dy)
        for (int dx = -55; dx <= 55; ++dx) {
            const bool a = lit(px + dx, py + dy);
            plain += a;
            mirrored += a && lit(mx - dx, my + dy);
            self += a && lit(px - dx, py + dy);
        }
    EXPECT_GT(plain, 1000);
    EXPECT_GT(mirrored, plain * 17 / 20);
    EXPECT_LT(self, mirrored - plain / 20);
}
