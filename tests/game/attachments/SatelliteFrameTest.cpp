// A local game's client drawn headless from the generated data set: the
// ship in play with a micro-gun docked in its first station and a
// flamethrower drifting behind it in its corona. The stations that could
// take the flamethrower are lit, the nearest one spinning; the rest stay
// hidden. Then the ship gets its ring in its player's colour and launches a
// super missile, caught on its way to the middle. Both frames are read
// back, saved as PNGs for review and checked where each of them stands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/attachments/AddonRing.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDock.h"
#include "game/attachments/SatelliteDockRPCs.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/attachments/SuperMissile.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

TEST(SatelliteFrame, SatellitesAndLitDocksThenTheShipsRingAndAMissile) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    for (GameController* gc : controllers) gc->getScrollDirection().setValue(PI / 2);
    // The normal view: one unit a pixel.
    rig.onServer([&] { GameControllerSetZoomRPC::send(controllers[0], 1.0f, 10.0f); });
    PlayerInfo* record = static_cast<MyRootObject*>(rig.server->root)->findPlayerInfoByConnection(rig.client->hostUID);
    ASSERT_NE(record, nullptr);
    auto inPlay = [&] { return record->pPlayerObject && record->pPlayerObject->state == PlayerObject::STATE_PLAYING; };
    for (int i = 0; i < 300 && !inPlay(); ++i) rig.step(1);
    PlayerObject* ship = record->pPlayerObject.get();
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->state, PlayerObject::STATE_PLAYING);
    rig.step(160);
    // Off the middle, so that the missile has a way to fly.
    PlayerInfo* own = f.record();
    ASSERT_NE(own, nullptr);
    own->controls.ownerTarget = record->controls.target = Vector(150, -100, 0);
    rig.step(10);
    const Vector at = ship->position;
    EXPECT_NEAR(at.x, 150.0f, 0.5f);
    EXPECT_NEAR(at.y, -100.0f, 0.5f);

    // Every station unlocked; a micro-gun in the first, a flamethrower 60
    // units behind the second (facing up, dock 2 sits at (-90, -40)).
    OqaBase* layer = controllers[0]->getLayer(LAYER_SATELLITES);
    Satellite* docked = nullptr;
    rig.onServer([&] {
        for (int i = 0; i < 6; ++i) SatelliteDockSetLockedRPC::send(ship->getDock(i), false);
        docked = createInOrder(Satellite::createByType(Satellite::KIND_MICROGUN), layer, [&](Satellite* s) {
            SatelliteSetMotionRPC::send(s, at + Vector(-120, 100, 0), Vector(0, 0, 0));
        });
        SatelliteDockSetSatelliteRPC::send(ship->getDock(0), docked);
        createInOrder(Satellite::createByType(Satellite::KIND_FLAMETHROWER), layer, [&](Satellite* s) {
            SatelliteSetMotionRPC::send(s, at + Vector(-150, -40, 0), Vector(0, 0, 0));
        });
    });
    rig.step(60);
    PlayerObject* shown = rig.twinOnClient(ship);
    ASSERT_NE(shown, nullptr);
    const int expectedModes[6] = {1, 3, 2, 1, 2, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shown->getDock(i)->displayMode, expectedModes[i]) << i;
    EXPECT_EQ(shown->getDock(0)->hostedSatellite.get(), rig.twinOnClient(docked));
    EXPECT_GT(shown->getDock(1)->rotation.z, 1.0f);

    // What shows at a point of the play field (one unit a pixel, y up).
    std::vector<uint32_t> frame;
    struct Rgb {
        int r, g, b;
    };
    auto pixelAt = [&](const Vector& p) {
        const uint32_t c = frame[size_t(240 + int(std::lround(p.y))) * 800 + size_t(400 + int(std::lround(p.x)))];
        return Rgb{int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)};
    };
    auto count = [&](const Vector& centre, int half, auto test) {
        int n = 0;
        for (int y = -half; y <= half; ++y)
            for (int x = -half; x <= half; ++x) n += test(pixelAt(centre + Vector(float(x), float(y), 0))) ? 1 : 0;
        return n;
    };
    auto orange = [](Rgb c) { return c.r > 180 && c.g > 30 && c.g < 160 && c.b < 90; };
    auto blueLight = [](Rgb c) { return c.b > 150 && c.b > c.r + 60; };
    auto greenLight = [](Rgb c) { return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 60; };
    auto grey = [](Rgb c) { return c.r > 90 && std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 30; };
    auto bright = [](Rgb c) { return c.r + c.g + c.b > 360; };
    // The ring in the player's colour: the new profile's exhaust colour,
    // blue, told from the stations' lights and the ship's paint by its
    // missing red.
    auto ringBlue = [](Rgb c) { return c.b > 150 && c.r < 40 && c.g < 80; };
    const Vector flamethrower = at + Vector(-150, -40, 0);
    const Vector microgun = at + Vector(-50, -20, 0);
    const Vector nearest = at + Vector(-90, -40, 0);

    // The satellites and the stations alone first.
    f.draw();
    frame = f.readFrame();
    EXPECT_TRUE(f.save(testOutputPath("satellite-frame-docks.png")));
    // The drifting flamethrower glows orange around it; the docked micro-gun
    // shows its grey body and no glow.
    EXPECT_GT(count(flamethrower, 30, orange), 300);
    EXPECT_GT(count(microgun, 6, grey), 40);
    EXPECT_EQ(count(microgun, 18, orange), 0);
    // The lit stations: the nearest one's light is green, the others' blue;
    // the fourth (waiting for the third) and the first (occupied) are hidden.
    const Vector lit[] = {at + Vector(50, -20, 0), at + Vector(-25, -70, 0), at + Vector(25, -70, 0)};
    for (const Vector& p : lit) EXPECT_GT(count(p, 3, blueLight), 30) << p.x << ", " << p.y;
    EXPECT_GT(count(nearest, 3, greenLight), 30);
    EXPECT_LT(count(at + Vector(90, -40, 0), 12, bright), 40);
    EXPECT_EQ(count(microgun, 6, blueLight), 0);
    // The nearest station lies along its turn.
    const float turn = shown->getDock(1)->rotation.z;
    for (float d : {24.0f, 28.0f, 32.0f}) {
        EXPECT_TRUE(grey(pixelAt(nearest + Vector(std::cos(turn), std::sin(turn), 0) * d))) << d;
        EXPECT_FALSE(grey(pixelAt(nearest + Vector(-std::sin(turn), std::cos(turn), 0) * d))) << d;
    }
    // No ring yet: what is that blue round the ship is the stations' lights.
    const int blueWithoutRing = count(at, 60, ringBlue);

    const std::vector<uint32_t> withoutRing = frame;

    // Then a long protection, the ring under the ship, and a missile
    // launched a second ago on its way to the middle.
    rig.onServer([&] {
        PlayerObjectGiveInvulnerabilityRPC::send(ship, 30.0);
        PlayerInfoSetMissilesRPC::send(record, 1);
    });
    rig.step(2);
    own->controls.bMissileLatch = true;
    rig.step(50);
    const auto* ring = dynamic_cast<AddonRing*>(static_cast<OqaBase*>(shown->addons->firstChild));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->color & 0x00ffffffu, rig.twinOnClient(record)->colour & 0x00ffffffu);
    const auto* missile = dynamic_cast<SuperMissile*>(
        static_cast<OqaBase*>(GameRig::controllerOf(rig.client)->getLayer(LAYER_PLAYER_BULLETS)->firstChild));
    ASSERT_NE(missile, nullptr);
    // About 100 units along the way to the middle.
    EXPECT_NEAR(missile->position.x, 150.0f - 0.832f * 100.0f, 6.0f);
    EXPECT_NEAR(missile->position.y, -100.0f + 0.555f * 100.0f, 6.0f);
    f.draw();
    frame = f.readFrame();
    EXPECT_TRUE(f.save(testOutputPath("satellite-frame.png")));
    // The player's blue ring round the ship, the ship drawn over it.
    EXPECT_GT(count(at, 60, ringBlue) - blueWithoutRing, 300);
    EXPECT_EQ(count(at, 4, ringBlue), 0);
    EXPECT_GT(count(at, 4, bright), 10);
    // The missile's rose body.
    auto rose = [](Rgb c) { return c.r > 150 && c.g > 30 && c.g < 80 && c.b > 40 && c.b < 90; };
    EXPECT_GT(count(missile->position, 6, rose), 60);
    const std::vector<uint32_t> withRing = frame;
    frame = withoutRing;
    EXPECT_LT(count(missile->position, 6, rose), 5) << "before the launch";
    frame = withRing;
    // Outside the ring the drifting flamethrower still glows, and the
    // nearest station still shows its green light.
    EXPECT_GT(count(flamethrower, 30, orange), 300);
    EXPECT_GT(count(nearest, 3, greenLight), 30);

    // The ship's surroundings three times enlarged, for review.
    const int cropX = 400 + int(at.x) - 120, cropY = 240 + int(at.y) - 120;
    std::vector<uint32_t> zoomed(720 * 720);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 720; ++x)
            zoomed[size_t(y) * 720 + x] = frame[size_t(cropY + y / 3) * 800 + size_t(cropX + x / 3)];
    EXPECT_TRUE(writePng(testOutputPath("satellite-frame-ship.png"), 720, 720, zoomed));
}
