// The plain weapon: one per type, its owner and power-level calls on every
// peer, its replicated level, and which type numbers are valid.
#include "game/weapons/Weapon.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "game/framework/PlayerInfo.h"
#include "game/weapons/WeaponContinuous.h"
#include "game/weapons/WeaponHyperGun.h"
#include "game/weapons/WeaponHyperGunRPCs.h"
#include "game/weapons/WeaponRPCs.h"
#include "support/RolePair.h"

TEST(Weapon, FactoryMakesEveryTypeAndKnowsTheValidOnes) {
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
}

TEST(Weapon, EveryTypeIsItsOwnRegisteredKind) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        uint32_t type;
        const wchar_t* name;
        bool bContinuous;
    };
    const Case cases[] = {
        {0, L"_046c6690", false}, {1, L"_04ad0335", false}, {2, L"_d14f0981", false}, {3, L"_e06a1570", false},
        {4, L"_5a7f79ce", true},  {5, L"_05424628", true},  {6, L"_91f7945c", false}, {7, L"_3fe2d509", false},
        {8, L"_d1d97a74", false}, {9, L"_d0b53593", true},  {10, L"_0795481c", false}, {11, L"_046c9b02", false},
        {12, L"_91f5ef3c", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Weapon> weapon(Weapon::createByType(c.type));
        RuntimeClass* record = weapon->getRuntimeClass();
        EXPECT_EQ(record->name, c.name) << c.type;
        EXPECT_EQ(record->isDerivedFrom(&WeaponContinuous::classRecord), c.bContinuous) << c.type;
        EXPECT_EQ(record->parentClass, c.bContinuous ? &WeaponContinuous::classRecord : &Weapon::classRecord) << c.type;
        // A peer's copy, made by class, is the same kind with the same type.
        std::unique_ptr<BasicLink> copy(static_cast<BasicLink*>(record->createObject()));
        auto* copied = dynamic_cast<Weapon*>(static_cast<OqaBase*>(copy.get()));
        ASSERT_NE(copied, nullptr) << c.type;
        EXPECT_EQ(copied->weaponType, int32_t(c.type)) << c.type;
        EXPECT_EQ(copied->getRuntimeClass(), record) << c.type;
    }
    EXPECT_EQ(WeaponContinuous::classRecord.name, L"_38dfc6c1");
    EXPECT_EQ(WeaponContinuous::classRecord.parentClass, &Weapon::classRecord);
    EXPECT_EQ(Weapon::classRecord.parentClass->name, L"_f8477391");
    // The records: owner, fire and level of every weapon, and the kinds' own that nothing sends
    // (hyper gun, ion, neutron, fork, gatling, machine gun, corn, swarm).
    const wchar_t* records[] = {L"_e1c7fa72", L"_93cbbdf3", L"_680757fe", L"_38577fc5", L"_a1074610",
                                L"_dd8c0839", L"_996465fe", L"_80fe2205", L"_d9bd1519", L"_309731d2",
                                L"_dd9896bd", L"_2a8848e5", L"_d67c5330", L"_052f2ce8", L"_03cf939d"};
    for (const wchar_t* name : records) {
        uint32_t id = std::wcstoul(name + 1, nullptr, 16);
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(id);
        ASSERT_NE(record, nullptr) << id;
        EXPECT_EQ(record->name, name);
        EXPECT_EQ(record->parentClass, &RPC::classRecord);
    }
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
    // A plain weapon given a type: its copy is a plain weapon again.
    auto* weapon = new Weapon();
    weapon->weaponType = 2;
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

TEST(Weapon, AShotOfAnOwnerlessWeaponIsDroppedAndLogged) {
    // A peer may name any weapon in a fire record, also one without owner.
    RolePair::Options options;
    options.bLog = true;
    RolePair pair(options);
    ASSERT_TRUE(pair.join());
    Weapon* weapon = Weapon::createByType(10);
    RolePair::as(pair.server, [&] {
        pair.server->registerObject(weapon, 0);
        pair.server->root->addChild(weapon);
    });
    ASSERT_TRUE(pair.deliverToClient());
    auto* copy = dynamic_cast<WeaponHyperGun*>(pair.client->lookupObject(weapon->objectUID));
    ASSERT_NE(copy, nullptr);
    RolePair::as(pair.server, [&] { WeaponFireRPC::send(weapon, Vector(1, 2, 0), 0.5f); });
    EXPECT_TRUE(pair.deliverToClient());
    EXPECT_EQ(static_cast<WeaponHyperGun*>(weapon)->shotCount, 0);
    EXPECT_EQ(copy->shotCount, 0);
    EXPECT_NE(pair.readLog().find("without owner dropped"), std::string::npos) << pair.readLog();
}
