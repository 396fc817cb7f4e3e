// One frame of a local game's client drawn headless from the generated data
// set: the ship at level 10 has just fired its hyper gun. Seven streaks grow
// from their muzzles, the muzzle flash stands 10 units ahead of the ship, and
// the nose streak is cut at the circle it hit, under its hit flash. Read
// back, saved as a PNG for review and checked where each of them stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/effects/FadingFlash.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/projectiles/BulletFast.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "game/weapons/WeaponHyperGun.h"
#include "platform/ProgramRandom.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

int hyperGunFrameFlashes(OqaBase* layer) {
    int n = 0;
    for (BasicLink* l = layer->firstChild; l; l = l->next)
        n += dynamic_cast<FadingFlash*>(static_cast<OqaBase*>(l)) != nullptr;
    return n;
}

}  // namespace

TEST(HyperGunFrame, SevenStreaksTheMuzzleFlashAndOneCutAtItsHit) {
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
    // In play, the fly-in ring gone.
    auto inPlay = [&] { return record->pPlayerObject && record->pPlayerObject->state == PlayerObject::STATE_PLAYING; };
    for (int i = 0; i < 300 && !inPlay(); ++i) rig.step(1);
    PlayerObject* ship = record->pPlayerObject.get();
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->state, PlayerObject::STATE_PLAYING);
    rig.step(160);
    rig.onServer([&] { PlayerObjectInstallWeaponRPC::send(ship, WeaponHyperGun::TYPE, 10); });
    rig.step(2);
    auto* gun = dynamic_cast<WeaponHyperGun*>(ship->primaryWeapon.get());
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(gun->powerLevel, 10);

    // A small circle 50 units ahead of the ship, in the nose streak's way
    // alone (the side streaks pass 10 units or more to either side).
    const Vector at = ship->position;
    rig.onServer([&] {
        Enemy* enemy = createInOrder<Enemy>(
            new Enemy(), controllers[0]->getLayer(LAYER_ENEMIES),
            [&](Enemy* e) {
                EnemyConstructRPC::send(e);
                CollisionCircle::create(e, Vector(0, 0, 0), 4.0f);
            },
            [&](Enemy* e) { GameObjectSetPositionRPC::send(e, Vector(at.x, at.y + 50.0f, 0.0f)); });
        EnemySetHitPointsRPC::send(enemy, 100000, -1);
    });
    rig.step(2);

    // The shot, between frames; two frames later the client's streaks are 60
    // units out. The flashes flicker by the program-wide generator.
    seedProgramRandom(4811);
    rig.onServer([&] { gun->fire(); });
    rig.step(2);
    GameController* shown = GameRig::controllerOf(rig.client);
    ASSERT_EQ(hyperGunFrameFlashes(shown->getLayer(LAYER_EFFECTS_MIDDLE)), 1) << "muzzle flash";
    EXPECT_EQ(hyperGunFrameFlashes(shown->getLayer(LAYER_EFFECTS_FRONT)), 1) << "hit flash";
    // Seven streaks, the nose streak alone stopped at the circle.
    int streaks = 0, stopped = 0;
    for (BasicLink* l = shown->getLayer(LAYER_PLAYER_BULLETS)->firstChild; l; l = l->next)
        if (auto* b = dynamic_cast<BulletFast*>(static_cast<OqaBase*>(l))) {
            ++streaks;
            stopped += b->bStopped;
        }
    EXPECT_EQ(streaks, 7);
    EXPECT_EQ(stopped, 1);
    // The muzzle flash 10 units ahead of where the ship fired.
    auto* flash = static_cast<FadingFlash*>(static_cast<OqaBase*>(shown->getLayer(LAYER_EFFECTS_MIDDLE)->lastChild));
    EXPECT_NEAR(flash->position.x, at.x, 0.1f);
    EXPECT_NEAR(flash->position.y, at.y + 10.0f, 0.1f);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("hyper-gun-frame.png")));

    // Points around the ship (x right, y up from it) and what shows there.
    enum Look { CYAN, DIM_CYAN, DARK, BLUE_UNDER_FLASH, HOT, FLASH_ORANGE };
    struct Point {
        const char* what;
        int x, y;
        Look look;
    };
    const Point points[] = {
        {"C+ streak", -26, 5, CYAN},
        {"C- streak", 26, 5, CYAN},
        {"B+ streak", -18, 20, CYAN},
        {"B- streak", 18, 20, CYAN},
        {"C+ streak's fading tail at its muzzle", -26, -12, DIM_CYAN},
        {"C- streak's fading tail at its muzzle", 26, -12, DIM_CYAN},
        {"behind the C+ muzzle", -26, -27, DARK},
        {"behind the C- muzzle", 26, -27, DARK},
        {"A+ streak beyond the hit", -10, 58, BLUE_UNDER_FLASH},
        {"A- streak beyond the hit", 10, 58, BLUE_UNDER_FLASH},
        {"nose streak cut at the hit", 0, 60, DARK},
        {"nose streak cut at the hit", 0, 66, DARK},
        {"hit flash", 0, 45, HOT},
        {"muzzle flash left of the nose", -8, 12, FLASH_ORANGE},
        {"muzzle flash right of the nose", 7, 12, FLASH_ORANGE},
        {"nothing beyond the heads", 0, 110, DARK},
        {"nothing beyond the heads", -26, 90, DARK},
        {"nothing beyond the heads", 26, 90, DARK},
    };
    const std::vector<uint32_t> frame = f.readFrame();
    for (const Point& p : points) {
        const uint32_t c = frame[size_t(240 + int(at.y) + p.y) * 800 + size_t(400 + int(at.x) + p.x)];
        const int r = int(c & 255), g = int((c >> 8) & 255), b = int((c >> 16) & 255);
        bool bOk = false;
        switch (p.look) {
            case CYAN: bOk = b > 150 && g > 150; break;
            case DIM_CYAN: bOk = b > 100 && b > 2 * r; break;
            case DARK: bOk = b < 45; break;
            case BLUE_UNDER_FLASH: bOk = b > 45; break;
            case HOT: bOk = r > 220 && g > 220 && b > 200; break;
            case FLASH_ORANGE: bOk = r > 180 && b < 130; break;
        }
        EXPECT_TRUE(bOk) << p.what << " at " << p.x << ", " << p.y << ": " << r << ", " << g << ", " << b;
    }
    // The ship's surroundings four times enlarged, for review.
    const int cropX = 400 + int(at.x) - 80, cropY = 240 + int(at.y) - 60;
    std::vector<uint32_t> zoomed(640 * 640);
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 640; ++x)
            zoomed[size_t(y) * 640 + x] = frame[size_t(cropY + y / 4) * 800 + size_t(cropX + x / 4)];
    EXPECT_TRUE(writePng(testOutputPath("hyper-gun-frame-ship.png"), 640, 640, zoomed));
}
