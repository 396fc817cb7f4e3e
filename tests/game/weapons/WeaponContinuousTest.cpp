// The beam weapons (crazy beam, plasma, lightning) and their base: their
// constants and records, the outlets of each level alike on both peers, a
// rebuild at the same level, a burst switching every live outlet on and off
// on every peer, one server shot per outlet and interval with its recoil,
// no fire record for a beam shot, and a client joining mid-burst.
#include "game/weapons/WeaponContinuous.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "BeamGame.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/RPC.h"
#include "game/effects/BeamVisual.h"
#include "../enemies/EnemyProbes.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/OutletContinuous.h"
#include "game/projectiles/OutletCrazyBeam.h"
#include "game/projectiles/OutletLightning.h"
#include "game/projectiles/OutletPlasma.h"
#include "game/session/GameClient.h"
#include "game/weapons/WeaponCrazy.h"
#include "game/weapons/WeaponIon.h"
#include "game/weapons/WeaponLightning.h"
#include "game/weapons/WeaponPlasma.h"
#include "game/weapons/WeaponRPCs.h"

namespace {

constexpr float PI_32 = 0.09817477f;

// A weapon's outlets as "kind damage/power (x,y) turn cone" words: the turn
// in steps of pi/32 and the cone in steps of pi/16, both rounded (the
// halves of the records are close, not exact).
std::string describeBeams(const Weapon* weapon) {
    std::ostringstream out;
    for (OutletContinuous* o : BeamGame::beamsOf(weapon)) {
        const char* kind = dynamic_cast<OutletCrazyBeam*>(o)   ? "crazy"
                           : dynamic_cast<OutletPlasma*>(o)    ? "plasma"
                           : dynamic_cast<OutletLightning*>(o) ? "lightning"
                                                               : "?";
        char line[128];
        std::snprintf(line, sizeof line, "%s %d/%.2f (%g,%g) %ld %ld", kind, o->damage, o->power, o->position.x,
                      o->position.y, std::lround(o->angleOffset / PI_32), std::lround(o->coneWidth / (2 * PI_32)));
        out << (out.tellp() > 0 ? "; " : "") << line;
    }
    return out.str();
}

}  // namespace

TEST(WeaponContinuous, ConstantsAndRecords) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        Weapon* weapon;
        int32_t type;
        double fireInterval;
        float heatPerShot;
        const wchar_t* name;
    };
    WeaponCrazy crazy;
    WeaponPlasma plasma;
    WeaponLightning lightning;
    const Case cases[] = {
        {&crazy, 9, 0.1, 0.055f, L"_d0b53593"},
        {&plasma, 5, 0.2, 0.13f, L"_05424628"},
        {&lightning, 4, 0.17, 0.085f, L"_5a7f79ce"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.weapon->weaponType, c.type);
        EXPECT_EQ(c.weapon->fireInterval, c.fireInterval) << c.type;
        EXPECT_EQ(c.weapon->heatPerShot, c.heatPerShot) << c.type;
        EXPECT_EQ(c.weapon->firstShotDelay, 0.15) << c.type;
        EXPECT_EQ(c.weapon->powerLevel, -1) << c.type;
        EXPECT_EQ(c.weapon->firstChild, nullptr) << c.type;
        EXPECT_EQ(c.weapon->getRuntimeClass()->name, c.name);
        EXPECT_EQ(c.weapon->getRuntimeClass()->parentClass, &WeaponContinuous::classRecord) << c.type;
    }
    EXPECT_EQ(WeaponContinuous::classRecord.name, L"_38dfc6c1");
    EXPECT_EQ(WeaponContinuous::classRecord.parentClass, &Weapon::classRecord);

    // The weapons' and outlets' records, each registered once.
    struct Record {
        uint32_t id;
        const wchar_t* name;
    };
    const Record records[] = {
        {0xbe0d5dd5u, L"_be0d5dd5"},
        {0x9a8ad3cdu, L"_9a8ad3cd"},
        {0x5a1c7247u, L"_5a1c7247"},
        {0x0932001cu, L"_0932001c"},
        {0xa4a7d3c2u, L"_a4a7d3c2"},
        {hashClassName(L"RPC_OutletContinuous_construct"), nullptr},
        {hashClassName(L"RPC_OutletContinuous_setLockedTarget"), nullptr},
        {hashClassName(L"RPC_OutletContinuous_setFiring"), nullptr},
        {hashClassName(L"RPC_OutletContinuous_countShot"), nullptr},
        {hashClassName(L"RPC_OutletCrazyBeam_collideAt"), nullptr},
        {hashClassName(L"RPC_OutletLightning_collideAt"), nullptr},
        {hashClassName(L"RPC_OutletPlasma_collideAt"), nullptr},
    };
    for (const Record& r : records) {
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(r.id);
        ASSERT_NE(record, nullptr) << r.id;
        if (r.name) {
            EXPECT_EQ(record->name, r.name);
        }
        EXPECT_EQ(record->parentClass, &RPC::classRecord) << r.id;
    }
}

TEST(WeaponContinuous, EveryLevelBuildsItsBeamsAlikeOnBothPeers) {
    struct Case {
        int32_t type;
        int32_t level;
        const char* beams;
    };
    const Case cases[] = {
        {9, -1, ""},
        {9, 0, "crazy 200/0.30 (20,0) 0 2"},
        {9, 4, "crazy 360/0.70 (20,0) 0 2"},
        {9, 5, "crazy 400/0.75 (20,0) 0 2"},
        {9, 10, "crazy 600/1.00 (20,0) 0 2"},
        {9, 19, "crazy 600/1.00 (20,0) 0 2"},
        {9, 20, "crazy 650/1.10 (20,0) 0 2"},
        {9, 1000, "crazy 650/1.10 (20,0) 0 2"},
        {5, -1, ""},
        {5, 0, "plasma 200/0.30 (20,0) 0 2"},
        {5, 1, "plasma 400/0.40 (20,0) 0 2"},
        {5, 2, "plasma 550/0.50 (20,0) 0 2"},
        {5, 3, "plasma 700/0.60 (20,0) 0 2"},
        {5, 4, "plasma 800/0.70 (20,0) 0 2"},
        {5, 5, "plasma 900/0.75 (20,0) 0 2"},
        {5, 6, "plasma 1000/0.80 (20,0) 0 2"},
        {5, 7, "plasma 1100/0.85 (20,0) 0 2"},
        {5, 8, "plasma 1200/0.90 (20,0) 0 2"},
        {5, 9, "plasma 1300/0.95 (20,0) 0 2"},
        {5, 10, "plasma 1400/1.00 (20,0) 0 2"},
        {5, 19, "plasma 1400/1.00 (20,0) 0 2"},
        {5, 20, "plasma 1600/1.25 (20,0) 0 2"},
        {4, -1, ""},
        {4, 0, "lightning 40/0.50 (20,0) 0 1"},
        {4, 5, "lightning 390/1.00 (20,0) 0 1"},
        {4, 6, "lightning 245/0.60 (10,-10) -1 1; lightning 245/0.60 (10,10) 1 1"},
        {4, 10, "lightning 495/1.00 (10,-10) -1 1; lightning 495/1.00 (10,10) 1 1"},
        {4, 19, "lightning 495/1.00 (10,-10) -1 1; lightning 495/1.00 (10,10) 1 1"},
        {4, 20, "lightning 500/1.00 (20,0) 0 1; lightning 500/1.00 (-15,-18) -1 1; lightning 500/1.00 (-15,18) 1 1"},
        {4, 1000, "lightning 500/1.00 (20,0) 0 1; lightning 500/1.00 (-15,-18) -1 1; lightning 500/1.00 (-15,18) 1 1"},
    };
    BeamGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level);
        game.installKind(c.type, c.level);
        ASSERT_NE(game.serverWeapon(), nullptr);
        ASSERT_NE(game.clientWeapon(), nullptr);
        EXPECT_EQ(game.serverWeapon()->weaponType, c.type);
        EXPECT_EQ(describeBeams(game.serverWeapon()), c.beams);
        EXPECT_EQ(describeBeams(game.clientWeapon()), c.beams);
        // Switched off until a burst starts.
        for (OutletContinuous* o : BeamGame::beamsOf(game.clientWeapon())) EXPECT_FALSE(o->bFiring);
        EXPECT_TRUE(game.inLockStep(false));
    }
}

TEST(WeaponContinuous, ARebuildAtTheSameLevelReplacesEveryOutlet) {
    BeamGame game;
    game.installKind(WeaponLightning::TYPE, 20);
    std::vector<int32_t> before;
    for (OutletContinuous* o : BeamGame::beamsOf(game.serverWeapon())) before.push_back(o->objectUID);
    ASSERT_EQ(before.size(), 3u);
    game.serverDoes([&] { WeaponSetPowerLevelRPC::send(game.serverWeapon(), 20); });
    EXPECT_EQ(BeamGame::beamsOf(game.serverWeapon()).size(), 3u);
    EXPECT_EQ(describeBeams(game.clientWeapon()), describeBeams(game.serverWeapon()));
    for (int32_t uid : before) {
        EXPECT_EQ(game.server->lookupObject(uid), nullptr) << uid;
        EXPECT_EQ(game.client->lookupObject(uid), nullptr) << uid;
    }
    EXPECT_TRUE(game.inLockStep(false));
}

// The three beams of level 20, the second one skipped (inactive, or on the
// server destroy-requested): a burst's start and end switch the others on
// every peer, in child order.
TEST(WeaponContinuous, ABurstSwitchesEveryLiveOutletOnBothPeers) {
    enum Skip { NONE, INACTIVE, DESTROY_REQUESTED };
    const Skip skips[] = {NONE, INACTIVE, DESTROY_REQUESTED};
    for (Skip skip : skips) {
        SCOPED_TRACE(int(skip));
        BeamGame game;
        game.installKind(WeaponLightning::TYPE, 20);
        auto* server = static_cast<WeaponContinuous*>(game.serverWeapon());
        std::vector<OutletContinuous*> serverBeams = BeamGame::beamsOf(server);
        std::vector<OutletContinuous*> clientBeams = BeamGame::beamsOf(game.clientWeapon());
        ASSERT_EQ(serverBeams.size(), 3u);
        ASSERT_EQ(clientBeams.size(), 3u);
        if (skip == INACTIVE) serverBeams[1]->bInactive = clientBeams[1]->bInactive = true;
        if (skip == DESTROY_REQUESTED) serverBeams[1]->bDestroyRequested = true;
        // The server runs the record at once.
        game.onServer([&] { server->startFiring(); });
        for (int i = 0; i < 3; ++i) EXPECT_EQ(serverBeams[i]->bFiring, skip == NONE || i != 1) << i;
        if (skip == DESTROY_REQUESTED) return;
        game.frame(1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(clientBeams[i]->bFiring, skip == NONE || i != 1) << i;
        if (skip == INACTIVE) serverBeams[1]->bFiring = clientBeams[1]->bFiring = true;
        game.onServer([&] { server->stopFiring(); });
        game.frame(1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(serverBeams[i]->bFiring, skip == INACTIVE && i == 1) << i;
            EXPECT_EQ(clientBeams[i]->bFiring, skip == INACTIVE && i == 1) << i;
        }
    }
}

// The owner holds the button at 50 frames a second: every outlet makes one
// server shot per fire interval (lightning: 0.17 s, 9 frames), each counted
// once, and every shot kicks the ship back by 8 at speed 4. Releasing ends
// the burst.
TEST(WeaponContinuous, OneServerShotPerOutletAndInterval) {
    struct Case {
        int32_t type;
        int32_t level;
        int32_t outlets;
        int framesApart;
    };
    const Case cases[] = {{4, 20, 3, 9}, {4, 6, 2, 9}, {4, 0, 1, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level);
        BeamGame game;
        game.installKind(c.type, c.level);
        std::vector<int> shotFrames;
        int32_t fired = BeamGame::shotsFired(game.server);
        for (int frame = 0; frame < 60; ++frame) {
            game.clientRecord()->controls.bFireLatch = true;
            game.frame(1);
            const int32_t now = BeamGame::shotsFired(game.server);
            if (now != fired) {
                EXPECT_EQ(now - fired, c.outlets) << frame;
                shotFrames.push_back(frame);
                EXPECT_EQ(game.serverShip()->recoil.from, -8.0f) << frame;
                EXPECT_EQ(game.serverShip()->recoil.speed, 4.0f) << frame;
            }
            fired = now;
        }
        ASSERT_GE(shotFrames.size(), 4u);
        for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], c.framesApart) << i;
        for (OutletContinuous* o : BeamGame::beamsOf(game.clientWeapon())) EXPECT_TRUE(o->bFiring);
        // The button let go: the beams go off everywhere.
        game.frame(5);
        for (OutletContinuous* o : BeamGame::beamsOf(game.serverWeapon())) EXPECT_FALSE(o->bFiring);
        for (OutletContinuous* o : BeamGame::beamsOf(game.clientWeapon())) EXPECT_FALSE(o->bFiring);
        EXPECT_EQ(BeamGame::shotsFired(game.server), fired);
    }
}

// The button held for 60 frames: a beam weapon's shots are counted, yet the
// server sends no fire record (it runs the record it sends, so none runs
// there either) and the client receives none, so no local_fire runs
// anywhere. The ion gun, which shoots through the record, shows that both
// counts see it.
TEST(WeaponContinuous, ABeamShotSendsNoFireRecord) {
    struct Case {
        int32_t type;
        int32_t level;
        bool bFireRecords;
    };
    const Case cases[] = {{WeaponIon::TYPE, 0, true},  {WeaponCrazy::TYPE, 0, false}, {WeaponCrazy::TYPE, 20, false},
                          {WeaponPlasma::TYPE, 1, false}, {WeaponLightning::TYPE, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level);
        BeamGame game;
        game.installKind(c.type, c.level);
        const int32_t index = WeaponFireRPC::classRecord.index;
        ASSERT_GE(index, 0);
        const int64_t receivedBefore = game.client->rpcReceived[index];
        const int32_t firedBefore = BeamGame::shotsFired(game.server);
        int sent = 0;
        // Held for 60 frames, then 5 more for the last records to arrive.
        for (int frame = 0; frame < 65; ++frame) {
            game.clientRecord()->controls.bFireLatch = frame < 60;
            game.frame(1);
            // A network tick moves its count to the last tick's.
            if (game.server->bNetTick) sent += game.server->rpcCountLast[index];
        }
        sent += game.server->rpcCount[index];
        EXPECT_GT(BeamGame::shotsFired(game.server), firedBefore);
        if (c.bFireRecords) {
            EXPECT_GT(sent, 0);
            EXPECT_EQ(game.client->rpcReceived[index] - receivedBefore, sent);
        } else {
            EXPECT_EQ(sent, 0);
            EXPECT_EQ(game.client->rpcReceived[index] - receivedBefore, 0);
        }
    }
}

// A client that joins while the beams are on copies each outlet's state
// (on, turn, cone, damage, power) and draws the beam from the next target call.
TEST(WeaponContinuous, ALateJoinerMidBurstCopiesTheBeams) {
    BeamGame game;
    game.installKind(WeaponLightning::TYPE, 6);
    game.onServer([&] { static_cast<WeaponContinuous*>(game.serverWeapon())->startFiring(); });
    game.frame(2);
    GameClient* late = game.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<Weapon>(late, game.serverWeapon()->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(describeBeams(copy), "lightning 245/0.60 (10,-10) -1 1; lightning 245/0.60 (10,10) 1 1");
    const std::vector<OutletContinuous*> beams = BeamGame::beamsOf(copy);
    ASSERT_EQ(beams.size(), 2u);
    for (OutletContinuous* o : beams) {
        EXPECT_TRUE(o->bFiring);
        EXPECT_NEAR(o->angleOffset, o->position.y < 0 ? -PI_32 : PI_32, 1e-4);
        EXPECT_NEAR(o->coneWidth, 2 * PI_32, 1e-4);
        EXPECT_NEAR(o->power, 0.6f, 1e-3);
    }
    EXPECT_TRUE(game.inLockStep(false));

    // An enemy ahead of the left beam: the next shot's target call reaches
    // the late joiner, whose beam runs to it with its hit flare shown.
    const Vector ship = game.serverShip()->position;
    ProbeEnemy* enemy = game.target(Vector(ship.x - 20.0f, ship.y + 150.0f, 0), 10.0f);
    ASSERT_NE(enemy, nullptr);
    game.onServer([&] { game.serverWeapon()->fire(); });
    game.frame(2);
    OutletContinuous* left = beams[0]->position.y > 0 ? beams[0] : beams[1];
    ASSERT_NE(left->lockedTarget.get(), nullptr);
    ASSERT_NE(left->pHitFlare, nullptr);
    EXPECT_FALSE(left->pHitFlare->bHidden);
    EXPECT_FALSE(left->pBeamVisual->bHidden);
}
