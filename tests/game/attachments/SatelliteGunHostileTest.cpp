// A hostile host against the satellite guns and their ammunition: bare
// ones spawned by class ID (no dock, no owner, no construct call), copied to
// a late joiner, ticked and drawn, shooting, and a gun state with counters
// at their ends: no client crashes or leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "SatelliteGunRig.h"
#include "engine/net/NetRole.h"
#include "game/attachments/SatelliteFlamethrower.h"
#include "game/attachments/SatelliteFluGun.h"
#include "game/attachments/SatelliteMicrogun.h"
#include "game/attachments/SatelliteRocket.h"
#include "game/attachments/SatelliteWeaponRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/program/GameGlobal.h"
#include "game/projectiles/BulletFlamethrower.h"
#include "game/projectiles/BulletFluGlop.h"
#include "game/projectiles/BulletRocket.h"
#include "game/session/GameClient.h"

// Builds one list on the server, guns by kind first, then three bullets and last a microgun with
// extreme counters, and follows it on three peers: the server, the first client and the late
// joiner. The joiner comes in once the objects exist, so its copy of the counters is checked
// before the shots and again after one. Fire and trigger calls go out from the server, thirty
// frames run, and what is left is drawn under each role. The list's objects are then looked up by
// UID, as some may be gone.
TEST(SatelliteGunHostile, BareGunsAndAmmunitionAndCountersAtTheirEndsAreHarmless) {
    SatelliteGame game(0, 8);
    game.global->config.detailLevel = 1;
    std::vector<OqaBase*> bare;
    SatelliteMicrogun* spoiled = nullptr;
    game.onServer([&] {
        OqaBase* satellites = SatelliteGame::satelliteLayer(game.server);
        OqaBase* bullets = game.serverController()->getLayer(LAYER_PLAYER_BULLETS);
        // The guns take the first places in the list. The loops up to 4 below count on that and
        // cast without a check, so nothing may be pushed before them.
        for (int kind = 0; kind < Satellite::NUM_KINDS; ++kind)
            bare.push_back(registerInOrder(Satellite::createByType(kind), satellites));
        bare.push_back(registerInOrder(new BulletFlamethrower(), bullets));
        bare.push_back(registerInOrder(new BulletFluGlop(), bullets));
        bare.push_back(registerInOrder(new BulletRocket(), bullets));
        spoiled = new SatelliteMicrogun();
        // Both counters are set before registration, so the gun enters the game with them in
        // place.
        spoiled->barrelShots = -1;
        spoiled->roundsFired = std::numeric_limits<int32_t>::max();
        spoiled->velocity = Vector(0, 0, 0);
        spoiled = registerInOrder(spoiled, satellites);
        bare.push_back(spoiled);
    });
    game.frame(5);
    GameClient* late = game.joinLateClient();
    ASSERT_NE(late, nullptr);
    game.frame(5);
    auto* copy = GameRig::twin<SatelliteMicrogun>(late, spoiled->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->barrelShots, -1);
    EXPECT_EQ(copy->roundsFired, std::numeric_limits<int32_t>::max());
    // Shots of the bare and the spoiled guns, ownerless, on every peer.
    game.onServer([&] {
        for (int i = 0; i < 4; ++i)
            SatelliteWeaponFireRPC::send(static_cast<SatelliteWeapon*>(bare[i]), Vector(0, 0, 0), 0.0f);
        // This gun gets a single fire call: the checks after the thirty frames count on each
        // counter moving by one.
        SatelliteWeaponFireRPC::send(spoiled, Vector(10, 10, 0), 1.0f);
        SatelliteWeaponPressTriggerRPC::send(spoiled);
        SatelliteWeaponStartFiringRPC::send(spoiled);
    });
    std::vector<int32_t> uids;
    for (OqaBase* object : bare) uids.push_back(object->objectUID);
    game.frame(30);
    for (NetRole* role :
         {static_cast<NetRole*>(game.server), static_cast<NetRole*>(game.client), static_cast<NetRole*>(late)}) {
        RolePair::as(role, [&] {
            // A UID that finds nothing on this role is skipped, as a bullet may have ended by now.
            for (int32_t uid : uids)
                if (OqaBase* twin = role->lookupObject(uid)) twin->render();
            // This also reaches shots made by the fire calls, whose UIDs are not in the list.
            for (BasicLink* l = game.controllerOf(role)->getLayer(LAYER_PLAYER_BULLETS)->firstChild; l; l = l->next)
                static_cast<OqaBase*>(l)->render();
        });
    }
    EXPECT_EQ(copy->barrelShots, 0) << "-1 and one more";
    EXPECT_EQ(copy->roundsFired, std::numeric_limits<int32_t>::min()) << "wrapped";
    // Bare guns never pull their own triggers.
    for (int i = 0; i < 4; ++i)
        if (auto* gun = GameRig::twin<SatelliteWeapon>(game.server, uids[static_cast<size_t>(i)])) {
            // The spoiled gun is left out here, since a call pressed its trigger.
            EXPECT_EQ(gun->holdTime, 0.0);
        }
    EXPECT_EQ(game.client->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(late->exitReason, NetRole::EXIT_NONE);
}
