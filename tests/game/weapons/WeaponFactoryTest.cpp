// The weapon factory over every type: the kind it makes with its own type
// number, what that kind's first shot at level 0 makes on the server and on
// the client, each weapon and outlet record registered once, and the
// refusal of any other number.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "BeamGame.h"
#include "PointGunGame.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/RPC.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/controller/GameController.h"
#include "game/effects/BeamVisual.h"
#include "game/effects/LaserVisual.h"
#include "game/effects/UziTracer.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/BulletOutlet.h"
#include "game/projectiles/OutletContinuous.h"
#include "game/projectiles/OutletCrazyBeam.h"
#include "game/projectiles/OutletLaser.h"
#include "game/projectiles/OutletLaser1.h"
#include "game/projectiles/OutletLaser2.h"
#include "game/projectiles/OutletLaser3.h"
#include "game/projectiles/OutletLightning.h"
#include "game/projectiles/OutletPlasma.h"
#include "game/projectiles/OutletUzi.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponContinuous.h"
#include "game/weapons/WeaponCorn.h"
#include "game/weapons/WeaponCrazy.h"
#include "game/weapons/WeaponFork.h"
#include "game/weapons/WeaponGatling.h"
#include "game/weapons/WeaponHyperGun.h"
#include "game/weapons/WeaponIon.h"
#include "game/weapons/WeaponLaser.h"
#include "game/weapons/WeaponLightning.h"
#include "game/weapons/WeaponMachineGun.h"
#include "game/weapons/WeaponNeutron.h"
#include "game/weapons/WeaponPlasma.h"
#include "game/weapons/WeaponSwarm.h"
#include "game/weapons/WeaponUzi.h"
#include "support/ExpectFatal.h"

namespace {

// A bullet's class name as the compiler spells it ("<length><name>").
std::string factoryBulletClass(const Bullet* b) {
    const std::string name = typeid(*b).name();
    size_t i = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
    return name.substr(i);
}

template <class T>
int factoryLiveOn(NetRole* role, PlayLayer layer) {
    int n = 0;
    for (BasicLink* l = GameRig::controllerOf(role)->getLayer(layer)->firstChild; l; l = l->next)
        if (auto* e = dynamic_cast<T*>(static_cast<OqaBase*>(l)); e && isLive(e)) ++n;
    return n;
}

// What a peer shows of a weapon's shots, as "; "-separated words: the live
// bullets of the player-bullet layer ("N Class", runs of one class), the
// weapon's beams that are on (on a presenting peer only when drawn) as
// "kind beam (damage, power)", the laser rays and uzi tracers drawn.
std::string factoryDescribe(NetRole* role, const Weapon* weapon) {
    std::vector<std::string> words;
    std::string run;
    int count = 0;
    auto flush = [&] {
        if (count > 0) words.push_back(std::to_string(count) + " " + run);
        count = 0;
    };
    for (Bullet* b : PointGunGame::bulletsOn(role)) {
        if (dynamic_cast<BulletOutlet*>(b)) continue;
        const std::string name = factoryBulletClass(b);
        if (name != run) flush();
        run = name;
        ++count;
    }
    flush();
    for (OutletContinuous* o : BeamGame::beamsOf(weapon)) {
        if (!o->bFiring) continue;
        if (o->pBeamVisual && o->pBeamVisual->bHidden) continue;
        const char* kind = dynamic_cast<OutletCrazyBeam*>(o)   ? "crazy"
                           : dynamic_cast<OutletPlasma*>(o)    ? "plasma"
                           : dynamic_cast<OutletLightning*>(o) ? "lightning"
                                                               : "?";
        char word[80];
        std::snprintf(word, sizeof word, "%s beam (%d, %.2f)", kind, o->damage, o->power);
        words.push_back(word);
    }
    if (const int n = factoryLiveOn<LaserVisual>(role, LAYER_EFFECTS_MIDDLE))
        words.push_back(std::to_string(n) + (n == 1 ? " laser ray" : " laser rays"));
    if (const int n = factoryLiveOn<UziTracer>(role, LAYER_EFFECTS_MIDDLE))
        words.push_back(std::to_string(n) + (n == 1 ? " uzi ray" : " uzi rays"));
    std::ostringstream out;
    for (size_t i = 0; i < words.size(); ++i) out << (i ? "; " : "") << words[i];
    return out.str();
}

// How many records of the class ID the registry holds.
int factoryRecordsWithId(uint32_t id) {
    int n = 0;
    for (RuntimeClass* c = RuntimeClassManager::getInstance()->firstClass; c; c = c->nextClass) n += c->classID == id;
    return n;
}

}  // namespace

// Every type installed at level 0 and fired by the owner's held button: the
// server's first shot and what the client has a frame later.
TEST(WeaponFactory, EveryTypeMakesItsKindAndItsFirstShot) {
    struct Case {
        uint32_t type;
        RuntimeClass* kind;
        // Shots counted on the server; what each peer has of them (the
        // rays are traced on the server and drawn on the client only).
        int32_t fired;
        const char* onServer;
        const char* onClient;
    };
    const Case cases[] = {
        {0, &WeaponIon::classRecord, 1, "1 BulletIon", "1 BulletIon"},
        {1, &WeaponNeutron::classRecord, 1, "1 BulletNeutron", "1 BulletNeutron"},
        {2, &WeaponLaser::classRecord, 1, "", "1 laser ray"},
        {3, &WeaponGatling::classRecord, 1, "1 BulletGatling", "1 BulletGatling"},
        {4, &WeaponLightning::classRecord, 1, "lightning beam (40, 0.50)", "lightning beam (40, 0.50)"},
        {5, &WeaponPlasma::classRecord, 1, "plasma beam (200, 0.30)", "plasma beam (200, 0.30)"},
        {6, &WeaponFork::classRecord, 1, "1 BulletFork", "1 BulletFork"},
        {7, &WeaponMachineGun::classRecord, 1, "1 BulletMachineGun0", "1 BulletMachineGun0"},
        {8, &WeaponSwarm::classRecord, 4, "4 BulletSwarm0", "4 BulletSwarm0"},
        {9, &WeaponCrazy::classRecord, 1, "crazy beam (200, 0.30)", "crazy beam (200, 0.30)"},
        {10, &WeaponHyperGun::classRecord, 1, "1 BulletHyperGun1", "1 BulletHyperGun1"},
        {11, &WeaponUzi::classRecord, 2, "", "2 uzi rays"},
        {12, &WeaponCorn::classRecord, 4, "4 BulletCornWeapon", "4 BulletCornWeapon"},
    };
    {
        Oqa engine{Oqa::BareTag{}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            std::unique_ptr<Weapon> weapon(Weapon::createByType(c.type));
            EXPECT_EQ(weapon->getRuntimeClass(), c.kind);
            EXPECT_EQ(weapon->weaponType, int32_t(c.type));
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BeamGame game;
        game.installKind(int32_t(c.type), 0);
        Weapon* server = game.serverWeapon();
        Weapon* client = game.clientWeapon();
        ASSERT_NE(server, nullptr);
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(server->getRuntimeClass(), c.kind);
        EXPECT_EQ(client->getRuntimeClass(), c.kind);
        EXPECT_EQ(client->weaponType, int32_t(c.type));
        EXPECT_EQ(factoryDescribe(game.server, server), "");
        EXPECT_EQ(factoryDescribe(game.client, client), "");

        // Held until the server's first shot counts.
        const int32_t before = BeamGame::shotsFired(game.server);
        int frames = 0;
        while (BeamGame::shotsFired(game.server) == before && frames < 50) {
            game.clientRecord()->controls.bFireLatch = true;
            game.frame(1);
            ++frames;
        }
        ASSERT_LT(frames, 50) << "no shot";
        EXPECT_EQ(BeamGame::shotsFired(game.server) - before, c.fired);
        EXPECT_EQ(factoryDescribe(game.server, server), c.onServer);
        // The client has it a frame later (still held: no second shot yet).
        game.clientRecord()->controls.bFireLatch = true;
        game.frame(1);
        EXPECT_EQ(BeamGame::shotsFired(game.server) - before, c.fired);
        EXPECT_EQ(factoryDescribe(game.client, client), c.onClient);
    }
}

TEST(WeaponFactory, EveryWeaponAndOutletRecordIsRegisteredOnce) {
    // The kinds' classes with their stated IDs.
    const RuntimeClass* kinds[] = {
        &WeaponIon::classRecord,        &WeaponNeutron::classRecord, &WeaponLaser::classRecord,
        &WeaponGatling::classRecord,    &WeaponLightning::classRecord, &WeaponPlasma::classRecord,
        &WeaponFork::classRecord,       &WeaponMachineGun::classRecord, &WeaponSwarm::classRecord,
        &WeaponCrazy::classRecord,      &WeaponHyperGun::classRecord, &WeaponUzi::classRecord,
        &WeaponCorn::classRecord,       &Weapon::classRecord,         &WeaponContinuous::classRecord,
        &BulletOutlet::classRecord,     &OutletContinuous::classRecord, &OutletCrazyBeam::classRecord,
        &OutletLightning::classRecord,  &OutletPlasma::classRecord,   &OutletLaser::classRecord,
        &OutletLaser1::classRecord,     &OutletLaser2::classRecord,   &OutletLaser3::classRecord,
        &OutletUzi::classRecord,
    };
    for (const RuntimeClass* kind : kinds) EXPECT_EQ(factoryRecordsWithId(kind->classID), 1) << kind->classID;
    EXPECT_EQ(OutletUzi::classRecord.classID, 0xd1329615u);

    // The remote-call records: stated IDs, and the outlets' hashed names.
    std::vector<uint32_t> calls = {
        0xe1c7fa72u, 0x93cbbdf3u, 0x680757feu, 0x38577fc5u, 0xa1074610u, 0xdd8c0839u, 0x996465feu,
        0x80fe2205u, 0xd9bd1519u, 0x309731d2u, 0xdd9896bdu, 0x2a8848e5u, 0xd67c5330u, 0x052f2ce8u,
        0x03cf939du, 0xbe0d5dd5u, 0x9a8ad3cdu, 0x5a1c7247u, 0x0932001cu, 0xa4a7d3c2u, 0x9e538eb5u,
        0xa46992cau, 0x0ab8a4f6u, 0x33b8d3ebu,
    };
    for (const wchar_t* name :
         {L"RPC_OutletContinuous_construct", L"RPC_OutletContinuous_setLockedTarget", L"RPC_OutletContinuous_setFiring",
          L"RPC_OutletContinuous_countShot",
          L"RPC_OutletCrazyBeam_collideAt", L"RPC_OutletLightning_collideAt", L"RPC_OutletPlasma_collideAt",
          L"RPC_OutletLaser_construct", L"RPC_OutletLaser_createLaserEffect", L"RPC_OutletUzi_construct",
          L"RPC_OutletUzi_createUziEffect"})
        calls.push_back(hashClassName(name));
    for (uint32_t id : calls) {
        EXPECT_EQ(factoryRecordsWithId(id), 1) << std::hex << id;
        const RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(id);
        ASSERT_NE(record, nullptr) << std::hex << id;
        EXPECT_EQ(record->parentClass, &RPC::classRecord) << std::hex << id;
    }
}

TEST(WeaponFactory, AnyOtherTypeIsFatal) {
    Oqa engine{Oqa::BareTag{}};
    EXPECT_FATAL(Weapon::createByType(13), "Unknown weapon type\\.");
    EXPECT_FATAL(Weapon::createByType(0xFFFFFFFFu), "Unknown weapon type\\.");
}
