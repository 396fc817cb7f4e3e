// A local game's client drawn headless from the generated data set: the ship
// in play with the four satellite guns docked and firing upward for 2.2 s:
// the microgun's muzzle flash and tracers, the flame bursts, a glop in
// flight, the rocket with its exhaust and the rocket rack sliding forward.
// The frame is read back, saved as a PNG for review and checked where each
// of them stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDock.h"
#include "game/attachments/SatelliteDockRPCs.h"
#include "game/attachments/SatelliteMicrogun.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/attachments/SatelliteRocket.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/program/GameGlobal.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletFluGlop.h"
#include "game/projectiles/BulletRocket.h"
#include "game/projectiles/BulletSatelliteMicrogun.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

template <class T>
std::vector<T*> liveIn(OqaBase* layer) {
    std::vector<T*> found;
    for (BasicLink* l = layer->firstChild; l; l = l->next)
        if (T* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && isLive(l)) found.push_back(t);
    return found;
}

}  // namespace

TEST(SatelliteGunFrame, FourDockedSatellitesFiring) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    rig.global->config.detailLevel = 1;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    for (GameController* gc : controllers) gc->getScrollDirection().setValue(PI / 2);
    rig.onServer([&] { GameControllerSetZoomRPC::send(controllers[0], 1.0f, 10.0f); });
    PlayerInfo* record = static_cast<MyRootObject*>(rig.server->root)->findPlayerInfoByConnection(rig.client->hostUID);
    ASSERT_NE(record, nullptr);
    auto inPlay = [&] { return record->pPlayerObject && record->pPlayerObject->state == PlayerObject::STATE_PLAYING; };
    for (int i = 0; i < 300 && !inPlay(); ++i) rig.step(1);
    PlayerObject* ship = record->pPlayerObject.get();
    ASSERT_NE(ship, nullptr);
    rig.step(160);
    PlayerInfo* own = f.record();
    ASSERT_NE(own, nullptr);
    own->controls.ownerTarget = record->controls.target = Vector(0, -160, 0);
    rig.step(10);

    // The four kinds in the first four stations, glided in.
    OqaBase* layer = controllers[0]->getLayer(LAYER_SATELLITES);
    Satellite* guns[4] = {};
    rig.onServer([&] {
        for (int i = 0; i < 6; ++i) SatelliteDockSetLockedRPC::send(ship->getDock(i), false);
        for (int kind = 0; kind < 4; ++kind) {
            guns[kind] = createInOrder(Satellite::createByType(kind), layer, [&](Satellite* s) {
                SatelliteSetMotionRPC::send(s, ship->getDock(kind)->position, Vector(0, 0, 0));
            });
            SatelliteDockSetSatelliteRPC::send(ship->getDock(kind), guns[kind]);
        }
    });
    rig.step(60);

    // Alternate fire held for 2.2 s.
    for (int i = 0; i < 110; ++i) {
        own->controls.bSatelliteFireLatch = true;
        rig.step(1);
    }
    auto* microgun = dynamic_cast<SatelliteMicrogun*>(rig.twinOnClient(guns[0]));
    auto* rack = dynamic_cast<SatelliteRocket*>(rig.twinOnClient(guns[3]));
    ASSERT_NE(microgun, nullptr);
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(microgun->spinState, SatelliteMicrogun::SPIN_FIRING);
    EXPECT_GT(microgun->roundsFired, 10);
    EXPECT_EQ(rack->roundsFired, 1);
    // The rack is sliding: between one step back and in place.
    EXPECT_GT(rack->rocketC.position.x, -5.0f);
    EXPECT_LT(rack->rocketC.position.x, 0.0f);
    OqaBase* bullets = controllers[1]->getLayer(LAYER_PLAYER_BULLETS);
    const auto rockets = liveIn<BulletRocket>(bullets);
    const auto glops = liveIn<BulletFluGlop>(bullets);
    ASSERT_EQ(rockets.size(), 1u);
    ASSERT_FALSE(glops.empty());
    ASSERT_FALSE(liveIn<BulletSatelliteMicrogun>(bullets).empty());

    f.draw();
    const std::vector<uint32_t> frame = f.readFrame();
    EXPECT_TRUE(f.save(testOutputPath("satellite-guns-frame.png")));
    struct Rgb {
        int r, g, b;
    };
    auto pixelAt = [&](const Vector& p) {
        const int x = 400 + int(std::lround(p.x)), y = 240 + int(std::lround(p.y));
        if (x < 0 || x >= 800 || y < 0 || y >= 480) return Rgb{0, 0, 0};
        const uint32_t c = frame[size_t(y) * 800 + size_t(x)];
        return Rgb{int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)};
    };
    auto count = [&](const Vector& centre, int half, auto test) {
        int n = 0;
        for (int y = -half; y <= half; ++y)
            for (int x = -half; x <= half; ++x) n += test(pixelAt(centre + Vector(float(x), float(y), 0))) ? 1 : 0;
        return n;
    };
    auto bright = [](Rgb c) { return c.r + c.g + c.b > 450; };
    auto yellow = [](Rgb c) { return c.r > 150 && c.g > 120 && c.b < 110; };
    auto fiery = [](Rgb c) { return c.r > 150 && c.g < 150 && c.b < 80; };
    auto green = [](Rgb c) { return c.g > 140 && c.g > c.r + 50 && c.g > c.b + 30; };
    auto lit = [](Rgb c) { return c.r + c.g + c.b > 150; };
    const Vector up(0, 1, 0);
    // The muzzle flash, 20 units ahead of the microgun.
    const Vector muzzle = microgun->position + up * 20.0f;
    EXPECT_GT(count(muzzle, 8, bright), 12);
    // Tracers, yellow streaks up the microgun's column and nowhere beside it.
    int tracer = 0, beside = 0;
    for (int y = -140; y < 240; y += 20) {
        tracer += count(Vector(microgun->position.x, float(y), 0), 8, yellow);
        beside += count(Vector(microgun->position.x + 170.0f, float(y), 0), 8, yellow);
    }
    EXPECT_GT(tracer, 60);
    EXPECT_LT(beside, 10);
    // The flame bursts, a column of fire ahead of the flamethrower.
    const Vector flames = rig.twinOnClient(guns[1])->position + up * 80.0f;
    EXPECT_GT(count(flames, 12, fiery), 150);
    EXPECT_EQ(count(flames + Vector(90, 0, 0), 12, fiery), 0) << "beside it";
    // The glop in flight.
    EXPECT_GT(count(glops.back()->position, 8, green), 80);
    // The rocket with its exhaust trailing behind it, and the rack on the satellite.
    EXPECT_GT(count(rockets[0]->position, 6, lit), 20);
    auto warm = [](Rgb c) { return c.r > 80 && c.r > c.g + 40 && c.r > c.b + 40; };
    EXPECT_GT(count(rockets[0]->position - up * 25.0f, 10, warm), 8);
    EXPECT_EQ(count(rockets[0]->position + up * 25.0f, 10, warm), 0) << "ahead of it";
    EXPECT_GT(count(rack->position, 12, lit), 20);
    // Around the satellites and around the rocket, four times enlarged, for review.
    auto crop = [&](const std::string& name, const Vector& centre, int half) {
        const int side = 2 * half * 4;
        std::vector<uint32_t> zoomed(size_t(side) * size_t(side));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int fx = std::clamp(400 + int(centre.x) - half + x / 4, 0, 799);
                const int fy = std::clamp(240 + int(centre.y) - half + y / 4, 0, 479);
                zoomed[size_t(y) * size_t(side) + size_t(x)] = frame[size_t(fy) * 800 + size_t(fx)];
            }
        EXPECT_TRUE(writePng(testOutputPath(name), side, side, zoomed));
    };
    crop("satellite-guns-docked.png", Vector(0, -190, 0), 100);
    crop("satellite-guns-rocket.png", rockets[0]->position + Vector(0, -20, 0), 40);
}
