// One frame of a local game's client drawn headless from the generated data
// set: the ship at laser level 20 has just fired. Five rays leave their
// muzzles (the centre, the inner pair and the outer pair, spreading out by
// pi/128 and pi/64) and run to the top of the view. Read back, saved as a
// PNG for review and checked where each ray stands and where none does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/effects/LaserVisual.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "game/weapons/WeaponLaser.h"
#include "platform/ProgramRandom.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

TEST(LaserFrame, FiveRaysOfLevelTwenty) {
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
    rig.onServer([&] { PlayerObjectInstallWeaponRPC::send(ship, WeaponLaser::TYPE, 20); });
    rig.step(2);
    auto* laser = dynamic_cast<WeaponLaser*>(ship->primaryWeapon.get());
    ASSERT_NE(laser, nullptr);

    // The shot between frames; the rays show on the client one frame later.
    // Their flares flicker by the program-wide generator.
    seedProgramRandom(6802);
    const Vector at = ship->position;
    rig.onServer([&] { laser->fire(); });
    rig.step(1);
    GameController* shown = GameRig::controllerOf(rig.client);
    int rays = 0;
    for (BasicLink* l = shown->getLayer(LAYER_EFFECTS_MIDDLE)->firstChild; l; l = l->next)
        rays += dynamic_cast<LaserVisual*>(static_cast<OqaBase*>(l)) != nullptr;
    EXPECT_EQ(rays, 5);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("laser-frame.png")));

    // Where each ray crosses a row h units above the ship (x right of the
    // ship): the centre at 0, the inner pair from x = 10 at 5 ahead turning
    // out by pi/128, the outer pair from x = 20 at 10 behind by pi/64.
    const std::vector<uint32_t> frame = f.readFrame();
    auto pixel = [&](float x, float y) {
        const int px = 400 + int(std::lround(at.x + x));
        const int py = 240 + int(std::lround(at.y + y));
        return frame[size_t(py) * 800 + size_t(px)];
    };
    auto bright = [](uint32_t c) { return int(c & 255) + int((c >> 8) & 255) + int((c >> 16) & 255); };
    for (float h : {60.0f, 120.0f, 180.0f}) {
        const float inner = 10.0f + (h - 5.0f) * std::tan(PI / 128.0f);
        const float outer = 20.0f + (h + 10.0f) * std::tan(PI / 64.0f);
        for (float x : {0.0f, -inner, inner, -outer, outer})
            EXPECT_GT(bright(pixel(x, h)), 300) << "ray at " << x << ", " << h;
        // Between the rays and outside them, the dark of space.
        for (float x : {(inner + outer) / 2.0f, -(inner + outer) / 2.0f, outer + 12.0f, -outer - 12.0f})
            EXPECT_LT(bright(pixel(x, h)), 200) << "no ray at " << x << ", " << h;
    }
    // Nothing behind the outer muzzles.
    EXPECT_LT(bright(pixel(-20.0f, -40.0f)), 200);
    EXPECT_LT(bright(pixel(20.0f, -40.0f)), 200);

    // The ship's surroundings twice enlarged, for review.
    const int cropX = 400 + int(at.x) - 160, cropY = 240 + int(at.y) - 40;
    std::vector<uint32_t> zoomed(640 * 560);
    for (int y = 0; y < 560; ++y)
        for (int x = 0; x < 640; ++x)
            zoomed[size_t(y) * 640 + x] = frame[size_t(std::min(cropY + y / 2, 479)) * 800 + size_t(cropX + x / 2)];
    EXPECT_TRUE(writePng(testOutputPath("laser-frame-ship.png"), 640, 560, zoomed));
}
