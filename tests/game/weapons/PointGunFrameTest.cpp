// One frame of a local game's client drawn headless from the generated data
// set for each of the ion, neutron, fork, gatling, machine, corn and swarm guns at
// level 20, a few frames after a shot: the fan of shots ahead of the ship in
// the kind's colours (the fast guns' streaks with their muzzle flare or
// flash, the corn's kernels over its smoke and sparks, the swarm's ribbons
// under their flares).
// Read back, saved as a PNG for review and checked at every shot's place.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/BulletSwarm.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponCorn.h"
#include "game/weapons/WeaponFork.h"
#include "game/weapons/WeaponGatling.h"
#include "game/weapons/WeaponIon.h"
#include "game/weapons/WeaponMachineGun.h"
#include "game/weapons/WeaponNeutron.h"
#include "game/weapons/WeaponSwarm.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

TEST(PointGunFrame, EachFanAtLevelTwentyInItsColours) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    // The colour a shot's centre shows: sky blue, leaf green, the fork's own,
    // the tracers' pale streaks.
    enum Look { SKY, LEAF, FORK, TRACER, KERNEL, RIBBON };
    struct Case {
        const char* name;
        int32_t type;
        size_t shots;
        Look look;
        // Frames from the shot to the drawing (the fast ones while the muzzle still shines).
        int framesAfter;
    };
    const Case cases[] = {
        {"ion", WeaponIon::TYPE, 7, SKY, 12},
        {"neutron", WeaponNeutron::TYPE, 5, LEAF, 12},
        {"fork", WeaponFork::TYPE, 7, FORK, 12},
        {"gatling", WeaponGatling::TYPE, 5, TRACER, 4},
        {"machine-gun", WeaponMachineGun::TYPE, 5, TRACER, 2},
        {"corn", WeaponCorn::TYPE, 7, KERNEL, 3},
        {"swarm", WeaponSwarm::TYPE, 4, RIBBON, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudFrameRig f;
        GameRig& rig = f.rig;
        GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
        for (GameController* gc : controllers) gc->getScrollDirection().setValue(PI / 2);
        rig.onServer([&] { GameControllerSetZoomRPC::send(controllers[0], 1.0f, 10.0f); });
        PlayerInfo* record =
            static_cast<MyRootObject*>(rig.server->root)->findPlayerInfoByConnection(rig.client->hostUID);
        ASSERT_NE(record, nullptr);
        auto inPlay = [&] { return record->pPlayerObject && record->pPlayerObject->state == PlayerObject::STATE_PLAYING; };
        for (int i = 0; i < 300 && !inPlay(); ++i) rig.step(1);
        PlayerObject* ship = record->pPlayerObject.get();
        ASSERT_NE(ship, nullptr);
        rig.step(160);
        rig.onServer([&] { PlayerObjectInstallWeaponRPC::send(ship, c.type, 20); });
        rig.step(2);
        Weapon* gun = ship->primaryWeapon.get();
        ASSERT_EQ(gun->weaponType, c.type);
        // The fork's third shot spreads widest.
        if (auto* fork = dynamic_cast<WeaponFork*>(gun)) {
            fork->shotCount = 2;
            static_cast<WeaponFork*>(rig.twinOnClient<Weapon>(gun))->shotCount = 2;
        }
        rig.onServer([&] { gun->fire(); });
        rig.step(c.framesAfter);
        // The client's shots, where they are now.
        std::vector<Vector> at;
        GameController* shown = GameRig::controllerOf(rig.client);
        for (BasicLink* l = shown->getLayer(LAYER_PLAYER_BULLETS)->firstChild; l; l = l->next)
            if (auto* m = dynamic_cast<BulletSwarm*>(static_cast<OqaBase*>(l)))
                at.push_back(m->flare.position);  // (a missile's position is its ribbon's tail)
            else if (auto* b = dynamic_cast<Bullet*>(static_cast<OqaBase*>(l)))
                at.push_back(b->position);
        ASSERT_EQ(at.size(), c.shots);
        f.draw();
        const std::string file = std::string("point-gun-frame-") + c.name + ".png";
        EXPECT_TRUE(f.save(testOutputPath(file)));
        const std::vector<uint32_t> frame = f.readFrame();
        auto pixel = [&](float x, float y) {
            const uint32_t px = frame[size_t(240 + int(std::lround(y))) * 800 + size_t(400 + int(std::lround(x)))];
            return std::array<int, 3>{int(px & 255), int((px >> 8) & 255), int((px >> 16) & 255)};
        };
        for (const Vector& p : at) {
            // A bright core in the kind's colour; 5 units beside it the ion's
            // and the neutron's glow (the fork's wedge is narrower).
            const auto [r, g, b] = pixel(p.x, p.y);
            const auto [hr, hg, hb] = pixel(p.x + 5.0f, p.y);
            bool bOk = false;
            switch (c.look) {
                case SKY: bOk = b > 200 && b >= r && hb > 100 && hb >= hr; break;
                case LEAF: bOk = g > 200 && g >= r && g >= b && hg > hr + 40 && hg > hb + 40; break;
                case FORK: bOk = r > 180 && r > 2 * g && r > 2 * b; break;
                case KERNEL: {
                    // A kernel is a golden ring: golden somewhere within 5 units.
                    for (int dy = -5; dy <= 5; ++dy)
                        for (int dx = -5; dx <= 5; ++dx) {
                            const auto [kr, kg, kb] = pixel(p.x + float(dx), p.y + float(dy));
                            bOk = bOk || (kr > 230 && kg > 180 && kb < 120);
                        }
                    break;
                }
                // The strong missile's flare over its ribbon: a white core in a green glow.
                case RIBBON: bOk = r + g + b > 650 && hg > hr + 60 && hg > hb + 50; break;
                case TRACER: {
                    // The streak shines warm and pale 30 units behind its head; ahead of it, nothing.
                    const auto [tr, tg, tb] = pixel(p.x, p.y - 30.0f);
                    const auto [ar, ag, ab] = pixel(p.x, p.y + 8.0f);
                    bOk = tr > 230 && tg > 190 && tb < tg && ar + ag + ab < 150;
                    break;
                }
            }
            EXPECT_TRUE(bOk) << "shot at " << p.x << ", " << p.y << ": " << r << ", " << g << ", " << b << " beside "
                             << hr << ", " << hg << ", " << hb;
        }
        // The ship's surroundings four times enlarged, for review.
        const Vector s = ship->position;
        // (The fast guns' crop shows the whole ship and the muzzle, the corn's its smoke too.)
        const int behind = c.look == TRACER ? 60 : c.look == KERNEL ? 30 : c.look == RIBBON ? 0 : 20;
        const int cropX = 400 + int(s.x) - 80, cropY = 240 + int(s.y) - behind;
        std::vector<uint32_t> zoomed(640 * 640);
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 640; ++x)
                zoomed[size_t(y) * 640 + x] = frame[size_t(cropY + y / 4) * 800 + size_t(cropX + x / 4)];
        EXPECT_TRUE(writePng(testOutputPath(std::string("point-gun-frame-") + c.name + "-ship.png"), 640, 640, zoomed));
    }
}
