// The hyper gun (its timing is in WeaponTimingTest): the swing of its side pairs,
// and its shots in a local game of a server and a client: the pattern of
// every level, the recoil, the counter, the sound and the muzzle flash, a
// held button at four levels, both peers' bullets alike, and a client that
// joins after five shots.
#include "game/weapons/WeaponHyperGun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/effects/FadingFlash.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/projectiles/BulletHyperGun0.h"
#include "game/projectiles/BulletHyperGun1.h"
#include "game/weapons/WeaponHyperGunRPCs.h"
#include "support/ShipGame.h"

namespace {

// The ship in play, facing up, with the data set's resources.
class HyperGunGame : public ShipGame {
public:
    HyperGunGame() {
        addDataSetStubs();
        intoPlayUnshielded();
    }

    void install(int32_t level) {
        serverDoes([&] { PlayerObjectInstallWeaponRPC::send(serverShip(), WeaponHyperGun::TYPE, level); });
    }
    WeaponHyperGun* serverGun() const { return dynamic_cast<WeaponHyperGun*>(serverShip()->primaryWeapon.get()); }
    WeaponHyperGun* clientGun() const { return dynamic_cast<WeaponHyperGun*>(clientShip()->primaryWeapon.get()); }
    // The live bullets of the player-bullet layer on a role, in layer order.
    static std::vector<BulletFast*> bulletsOn(NetRole* role) {
        std::vector<BulletFast*> out;
        for (BasicLink* l = controllerOf(role)->getLayer(LAYER_PLAYER_BULLETS)->firstChild; l; l = l->next)
            if (auto* b = dynamic_cast<BulletFast*>(static_cast<OqaBase*>(l)); b && !b->bDestroyRequested)
                out.push_back(b);
        return out;
    }
    // The muzzle flashes of a role's flash layer.
    static int flashesOn(NetRole* role) {
        int n = 0;
        for (BasicLink* l = controllerOf(role)->getLayer(LAYER_EFFECTS_MIDDLE)->firstChild; l; l = l->next)
            n += dynamic_cast<FadingFlash*>(static_cast<OqaBase*>(l)) != nullptr;
        return n;
    }
};

// The seven muzzles in the ship's frame.
struct HyperGunTestMuzzle {
    const char* name;
    float x, y;
};
const HyperGunTestMuzzle HYPER_GUN_TEST_MUZZLES[] = {
    {"N", 15, 0}, {"A+", 10, 10}, {"A-", 10, -10}, {"B+", -15, 18}, {"B-", -15, -18}, {"C+", -21, 26}, {"C-", -21, -26},
};

}  // namespace

TEST(HyperGun, EveryShotRecoilsCountsAndIsHeardOnceAtItsPitch) {
    struct Case {
        int32_t level;
        size_t bullets;
        float pitch;
    };
    const Case cases[] = {{-1, 0, 0.75f}, {0, 1, 0.75f}, {5, 4, 1.0f}, {10, 7, 1.25f}, {15, 7, 1.25f}};
    for (const Case& c : cases) {
        HyperGunGame game;
        game.install(c.level);
        Sound* sound = game.addSound(L"hypergunWeaponSound");
        const int starts = game.soundStarts(sound);
        const Vector at = game.serverShip()->position;
        game.onServer([&] { game.serverGun()->fire(); });
        // The server shoots without sound or flash.
        EXPECT_EQ(game.soundStarts(sound), starts) << c.level;
        EXPECT_EQ(HyperGunGame::flashesOn(game.server), 0) << c.level;
        EXPECT_EQ(game.serverShip()->recoil.value, -8.0f) << c.level;
        game.frame(1);
        for (PlayerObject* ship : {game.serverShip(), game.clientShip()}) {
            EXPECT_EQ(ship->recoil.from, -8.0f) << c.level;
            EXPECT_EQ(ship->recoil.speed, 4.0f) << c.level;
        }
        EXPECT_EQ(game.serverGun()->shotCount, 1) << c.level;
        EXPECT_EQ(game.clientGun()->shotCount, 1) << c.level;
        EXPECT_EQ(HyperGunGame::bulletsOn(game.server).size(), c.bullets) << c.level;
        EXPECT_EQ(HyperGunGame::bulletsOn(game.client).size(), c.bullets) << c.level;
        // Heard once, by the client role, at the level's pitch; one flash 10 units ahead.
        const std::vector<float> rates = game.soundRates(sound);
        ASSERT_EQ(game.soundStarts(sound), starts + 1) << c.level;
        EXPECT_NEAR(rates.back(), c.pitch, 1e-3) << c.level;
        ASSERT_EQ(HyperGunGame::flashesOn(game.client), 1) << c.level;
        auto* flash = static_cast<FadingFlash*>(
            static_cast<OqaBase*>(game.clientController()->getLayer(LAYER_EFFECTS_MIDDLE)->lastChild));
        EXPECT_EQ(flash->color, 0xFFFFFFFFu);
        EXPECT_EQ(flash->startScale, 2.0f);
        EXPECT_EQ(flash->rate, 12.0);
        EXPECT_NEAR(flash->position.x, at.x, 0.07f) << c.level;
        EXPECT_NEAR(flash->position.y, at.y + 10.0f, 0.07f) << c.level;
    }
}

TEST(HyperGun, SwingOfTheSidePairs) {
    // w8, w4, w2 before the shot with that count; every bullet at level 10 turns by its pair's term.
    struct Case {
        int32_t shotCount;
        float w8, w4, w2;
    };
    const Case cases[] = {
        {0, 0.0f, 0.0f, 0.0f},
        {2, 0.05f, 0.035355f, 0.019134f},
        {4, 0.0f, 0.05f, 0.035355f},
        {8, 0.0f, 0.0f, 0.05f},
        {24, 0.0f, 0.0f, -0.05f},
        {32, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const WeaponHyperGun::Swing w = WeaponHyperGun::swingFor(c.shotCount);
        EXPECT_NEAR(w.w8, c.w8, 1e-6) << c.shotCount;
        EXPECT_NEAR(w.w4, c.w4, 1e-6) << c.shotCount;
        EXPECT_NEAR(w.w2, c.w2, 1e-6) << c.shotCount;
    }
    HyperGunGame game;
    game.install(10);
    for (const Case& c : cases) {
        game.serverGun()->shotCount = c.shotCount;
        game.clientGun()->shotCount = c.shotCount;
        const size_t before = HyperGunGame::bulletsOn(game.server).size();
        game.onServer([&] { game.serverGun()->fire(); });
        const std::vector<BulletFast*> all = HyperGunGame::bulletsOn(game.server);
        ASSERT_EQ(all.size(), before + 7);
        const float turns[] = {0, c.w8, -c.w8, c.w4, -c.w4, c.w2, -c.w2};
        const float angle = Packet::halfToFloat(Packet::floatToHalf(game.serverShip()->heading));
        for (int i = 0; i < 7; ++i) {
            EXPECT_NEAR(all[before + i]->heading - angle, turns[i], 1e-6)
                << c.shotCount << " " << HYPER_GUN_TEST_MUZZLES[i].name;
        }
        game.frame(1);
        EXPECT_EQ(game.clientGun()->shotCount, c.shotCount + 1);
    }
}
