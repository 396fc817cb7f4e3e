// The plain weapon: one per type, its owner and power-level calls on every
// peer, its replicated level, and the factory's refusal of other numbers.
#include "game/weapons/Weapon.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClass.h"
#include "game/player/PlayerInfo.h"
#include "game/weapons/WeaponRPCs.h"
#include "support/ExpectFatal.h"
#include "support/RolePair.h"

TEST(Weapon, FactoryMakesEveryTypeAndRefusesOthers) {
    Oqa engine{Oqa::BareTag{}};
    EXPECT_EQ(Weapon::classRecord.classID, 0xd24b958au);
    for (uint32_t type = 0; type <= 12; ++type) {
        std::unique_ptr<Weapon> weapon(Weapon::createByType(type));
        EXPECT_EQ(weapon->weaponType, int32_t(type));
        EXPECT_EQ(weapon->powerLevel, -1);
        EXPECT_LE(weapon->objectUID, 0) << "registered by the factory";
        EXPECT_TRUE(Weapon::isValidType(type));
    }
    struct Case {
        int64_t type;
        bool bValid;
    };
    const Case cases[] = {{-1, false}, {0, true}, {12, true}, {13, false}, {0xFFFFFFFFll, false}};
    for (const Case& c : cases) EXPECT_EQ(Weapon::isValidType(c.type), c.bValid) << c.type;
    EXPECT_FATAL(Weapon::createByType(13), "Unknown weapon type\\.");
    EXPECT_FATAL(Weapon::createByType(0xFFFFFFFFu), "Unknown weapon type\\.");
}

TEST(Weapon, OwnerThenLevelOnEveryPeer) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    auto* player = new PlayerInfo();
    Weapon* weapon = Weapon::createByType(6);
    RolePair::as(pair.server, [&] {
        pair.server->registerObject(player, 0);
        pair.server->root->addChild(player);
        pair.server->registerObject(weapon, 0);
        pair.server->root->addChild(weapon);
    });
    ASSERT_TRUE(pair.deliverToClient());
    auto* clientWeapon = dynamic_cast<Weapon*>(pair.client->lookupObject(weapon->objectUID));
    auto* clientPlayer = dynamic_cast<PlayerInfo*>(pair.client->lookupObject(player->objectUID));
    ASSERT_NE(clientWeapon, nullptr);
    ASSERT_NE(clientPlayer, nullptr);
    EXPECT_EQ(clientWeapon->powerLevel, -1);

    // The owner record sets the owner and level 0; the level record the installed level.
    RolePair::as(pair.server, [&] { WeaponSetPlayerOwnerRPC::send(weapon, player); });
    EXPECT_EQ(weapon->getPlayerOwner(), player);
    EXPECT_EQ(weapon->powerLevel, 0);
    RolePair::as(pair.server, [&] { WeaponSetPowerLevelRPC::send(weapon, 7); });
    ASSERT_TRUE(pair.deliverToClient());
    EXPECT_EQ(weapon->powerLevel, 7);
    EXPECT_EQ(clientWeapon->getPlayerOwner(), clientPlayer);
    EXPECT_EQ(clientWeapon->powerLevel, 7);

    // A plain weapon ticks without firing or changing.
    RolePair::as(pair.server, [&] { weapon->tick(1.0, 0.5); });
    EXPECT_FALSE(weapon->bFiring);
    EXPECT_EQ(weapon->lastShotTime, 0.0);
}

TEST(Weapon, LevelAndHeatTravelInTheState) {
    // A client that joins later gets the state.
    RolePair pair;
    Weapon* weapon = Weapon::createByType(2);
    weapon->powerLevel = 11;
    weapon->heatPerShot = 0.125f;
    RolePair::as(pair.server, [&] {
        pair.server->registerObject(weapon, 0);
        pair.server->root->addChild(weapon);
    });
    ASSERT_TRUE(pair.join());
    auto* copy = dynamic_cast<Weapon*>(pair.client->lookupObject(weapon->objectUID));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->powerLevel, 11);
    EXPECT_EQ(copy->heatPerShot, 0.125f);
    // The type is the constructor's, not replicated.
    EXPECT_EQ(copy->weaponType, 13);
}
