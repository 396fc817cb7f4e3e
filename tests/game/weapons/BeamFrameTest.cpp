// Frames of a local game's client drawn headless from the generated data
// set, the ship facing up: a crazy beam held on an enemy ahead with its
// muzzle and hit flares, the three lightning beams of level 20, a plasma
// beam running to the top of the view, and an uzi burst's tracers. Each is
// read back, saved as a PNG for review and checked where a beam stands and
// where none does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../enemies/EnemyProbes.h"
#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/effects/UziTracer.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/projectiles/OutletContinuous.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "game/weapons/WeaponContinuous.h"
#include "game/weapons/WeaponCrazy.h"
#include "game/weapons/WeaponLightning.h"
#include "game/weapons/WeaponPlasma.h"
#include "game/weapons/WeaponUzi.h"
#include "platform/ProgramRandom.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

// The rig with the client's ship in play, facing up, at zoom 1, carrying
// the weapon at the level.
struct BeamFrame {
    HudFrameRig f;
    PlayerObject* ship = nullptr;
    Weapon* weapon = nullptr;

    void setUp(int32_t type, int32_t level) {
        GameRig& rig = f.rig;
        GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
        for (GameController* gc : controllers) gc->getScrollDirection().setValue(PI / 2);
        rig.onServer([&] { GameControllerSetZoomRPC::send(controllers[0], 1.0f, 10.0f); });
        PlayerInfo* record =
            static_cast<MyRootObject*>(rig.server->root)->findPlayerInfoByConnection(rig.client->hostUID);
        ASSERT_NE(record, nullptr);
        auto inPlay = [&] {
            return record->pPlayerObject && record->pPlayerObject->state == PlayerObject::STATE_PLAYING;
        };
        for (int i = 0; i < 300 && !inPlay(); ++i) rig.step(1);
        ship = record->pPlayerObject.get();
        ASSERT_NE(ship, nullptr);
        rig.step(160);
        rig.onServer([&] { PlayerObjectInstallWeaponRPC::send(ship, type, level); });
        rig.step(2);
        weapon = ship->primaryWeapon.get();
        ASSERT_NE(weapon, nullptr);
    }

    // An enemy of one circle at the point, made on the server.
    void enemyAt(const Vector& where, float radius) {
        GameRig& rig = f.rig;
        CollisionCircle* circle = nullptr;
        rig.onServer([&] {
            ProbeEnemy* e = createInOrder<ProbeEnemy>(
                new ProbeEnemy(), GameRig::controllerOf(rig.server)->getLayer(LAYER_ENEMIES),
                [&](ProbeEnemy* made) {
                    EnemyConstructRPC::send(made);
                    CollisionCircle::create(made, Vector(0, 0, 0), radius, [](CollisionCircle*) {});
                },
                [&](ProbeEnemy* made) { GameObjectSetPositionRPC::send(made, where); });
            EnemySetHitPointsRPC::send(e, 10000000, -1);
            circle = static_cast<CollisionCircle*>(e->collisionCircles.firstChild);
        });
        rig.step(2);
        // The circle made apart from the construct call reaches the client
        // outside the copy's circle list; it is brought to its place.
        rig.onClient([&] {
            if (auto* copy = GameRig::twin<CollisionCircle>(rig.client, circle->objectUID)) copy->updateWorldPosition();
        });
    }

    // The frame drawn, saved and read back.
    std::vector<uint32_t> shoot(const char* name) {
        f.draw();
        EXPECT_TRUE(f.save(testOutputPath(name)));
        return f.readFrame();
    }

    uint32_t pixel(const std::vector<uint32_t>& frame, float x, float y) const {
        const int px = 400 + int(std::lround(ship->position.x + x));
        const int py = 240 + int(std::lround(ship->position.y + y));
        return frame[size_t(py) * 800 + size_t(px)];
    }
};

int bright(uint32_t c) { return int(c & 255) + int((c >> 8) & 255) + int((c >> 16) & 255); }

// Pixels of a box about the ship (x0..x1, y0..y1 from its centre) that the
// shot lights: brighter by more than 150 than in the frame without it.
int litPixels(const BeamFrame& b, const std::vector<uint32_t>& on, const std::vector<uint32_t>& off, float x0,
              float x1, float y0, float y1) {
    int n = 0;
    for (float y = y0; y <= y1; y += 1.0f)
        for (float x = x0; x <= x1; x += 1.0f) n += bright(b.pixel(on, x, y)) - bright(b.pixel(off, x, y)) > 150;
    return n;
}

// The same frame again with the client's beams and flares hidden.
std::vector<uint32_t> withoutBeams(BeamFrame& b, const char* name) {
    Weapon* copy = GameRig::twin<Weapon>(b.f.rig.client, b.weapon->objectUID);
    for (BasicLink* l = copy ? copy->firstChild : nullptr; l; l = l->next)
        if (auto* o = dynamic_cast<OutletContinuous*>(static_cast<OqaBase*>(l)))
            for (BasicLink* c = o->firstChild; c; c = c->next) static_cast<Renderable*>(static_cast<OqaBase*>(c))->bHidden = true;
    for (BasicLink* l = GameRig::controllerOf(b.f.rig.client)->getLayer(LAYER_EFFECTS_MIDDLE)->firstChild; l; l = l->next)
        if (auto* t = dynamic_cast<UziTracer*>(static_cast<OqaBase*>(l))) t->bHidden = true;
    return b.shoot(name);
}

}  // namespace

TEST(BeamFrame, CrazyBeamOnAnEnemyWithBothFlares) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    BeamFrame b;
    b.setUp(WeaponCrazy::TYPE, 20);
    ASSERT_FALSE(HasFatalFailure());
    const Vector at = b.ship->position;
    b.enemyAt(Vector(at.x, at.y + 180.0f, 0), 16.0f);
    seedProgramRandom(6803);
    auto* crazy = static_cast<WeaponContinuous*>(b.weapon);
    b.f.rig.onServer([&] {
        crazy->startFiring();
        crazy->fire();
    });
    b.f.rig.step(3);
    const std::vector<uint32_t> on = b.shoot("beam-crazy.png");
    const std::vector<uint32_t> off = withoutBeams(b, "beam-crazy-off.png");
    // The beam between the muzzle (20 ahead) and the enemy's near side (164),
    // the large flares at both ends (twice the usual size); nothing far
    // aside of them.
    for (float h : {60.0f, 100.0f, 140.0f}) EXPECT_GT(litPixels(b, on, off, -40, 40, h, h), 0) << h;
    EXPECT_GT(litPixels(b, on, off, -20, 20, 155, 170), 20);
    EXPECT_GT(litPixels(b, on, off, -20, 20, 15, 25), 20);
    EXPECT_EQ(litPixels(b, on, off, 250, 350, 0, 180), 0);
    EXPECT_EQ(litPixels(b, on, off, -350, -250, 0, 180), 0);
}

TEST(BeamFrame, LightningOfLevelTwentyThreeBeams) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    BeamFrame b;
    b.setUp(WeaponLightning::TYPE, 20);
    ASSERT_FALSE(HasFatalFailure());
    seedProgramRandom(6804);
    b.f.rig.onServer([&] { static_cast<WeaponContinuous*>(b.weapon)->startFiring(); });
    b.f.rig.step(3);
    const std::vector<uint32_t> on = b.shoot("beam-lightning.png");
    const std::vector<uint32_t> off = withoutBeams(b, "beam-lightning-off.png");
    // At a row h above the ship: the centre beam about x = 0, the side ones
    // from (-15, -18) and (-15, 18) turning out by pi/32 (y to the ship's
    // left is -x on the screen); nothing farther out.
    for (float h : {80.0f, 160.0f}) {
        const float side = 18.0f + (h + 15.0f) * std::tan(PI / 32.0f);
        EXPECT_GT(litPixels(b, on, off, -8, 8, h, h), 0) << h;
        EXPECT_GT(litPixels(b, on, off, side - 10, side + 10, h, h), 0) << h;
        EXPECT_GT(litPixels(b, on, off, -side - 10, -side + 10, h, h), 0) << h;
        EXPECT_EQ(litPixels(b, on, off, side + 30, side + 80, h, h), 0) << h;
        EXPECT_EQ(litPixels(b, on, off, -side - 80, -side - 30, h, h), 0) << h;
    }
}

TEST(BeamFrame, PlasmaBeamToTheTopOfTheView) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    BeamFrame b;
    b.setUp(WeaponPlasma::TYPE, 20);
    ASSERT_FALSE(HasFatalFailure());
    seedProgramRandom(6805);
    b.f.rig.onServer([&] { static_cast<WeaponContinuous*>(b.weapon)->startFiring(); });
    b.f.rig.step(3);
    const std::vector<uint32_t> on = b.shoot("beam-plasma.png");
    const std::vector<uint32_t> off = withoutBeams(b, "beam-plasma-off.png");
    const float top = 238.0f - b.ship->position.y;
    for (float h : {60.0f, 140.0f, top}) EXPECT_GT(litPixels(b, on, off, -40, 40, h, h), 0) << h;
    EXPECT_EQ(litPixels(b, on, off, 80, 200, 60, 200), 0);
    EXPECT_EQ(litPixels(b, on, off, -200, -80, 60, 200), 0);
}

TEST(BeamFrame, UziBurstTracers) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    BeamFrame b;
    b.setUp(WeaponUzi::TYPE, 20);
    ASSERT_FALSE(HasFatalFailure());
    const Vector at = b.ship->position;
    b.enemyAt(Vector(at.x, at.y + 200.0f, 0), 40.0f);
    seedProgramRandom(6806);
    b.f.rig.onServer([&] { b.weapon->fire(); });
    b.f.rig.step(1);
    int tracers = 0;
    for (BasicLink* l = GameRig::controllerOf(b.f.rig.client)->getLayer(LAYER_EFFECTS_MIDDLE)->firstChild; l;
         l = l->next)
        tracers += dynamic_cast<UziTracer*>(static_cast<OqaBase*>(l)) != nullptr;
    EXPECT_EQ(tracers, 9);
    const std::vector<uint32_t> on = b.shoot("beam-uzi.png");
    const std::vector<uint32_t> off = withoutBeams(b, "beam-uzi-off.png");
    // The tracers run from the ship to the enemy's near side (160 ahead)
    // within pi/32 either side of straight up; none behind.
    EXPECT_GT(litPixels(b, on, off, -40, 40, 20, 170), 30);
    EXPECT_EQ(litPixels(b, on, off, -60, 60, -80, -30), 0);

    // The ship and the enemy twice enlarged, for review.
    const int cropX = 400 + int(at.x) - 80, cropY = 240 + int(at.y) - 20;
    std::vector<uint32_t> zoomed(320 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x)
            zoomed[size_t(y) * 320 + x] = on[size_t(std::min(cropY + y / 2, 479)) * 800 + size_t(cropX + x / 2)];
    EXPECT_TRUE(writePng(testOutputPath("beam-uzi-ship.png"), 320, 480, zoomed));
}
