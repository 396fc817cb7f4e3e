// Every remote-call record the program registers, engine and game alike:
// one class per ID, an owner class that is registered, and a wire form that
// reads back as written.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/RPC.h"
#include "game/enemies/EnemyDamageStageRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/attachments/SatelliteDockRPCs.h"
#include "game/waves/WaveRPCs.h"
#include "support/RolePair.h"

namespace {

std::vector<RuntimeClass*> recordClasses() {
    std::vector<RuntimeClass*> records;
    for (RuntimeClass* c = RuntimeClassManager::getInstance()->firstClass; c; c = c->nextClass)
        if (c != &RPC::classRecord && c->isDerivedFrom(&RPC::classRecord)) records.push_back(c);
    return records;
}

std::vector<uint8_t> bytesOf(const Packet& p) { return std::vector<uint8_t>(p.buffer, p.buffer + p.usedLength()); }

}  // namespace

TEST(RemoteCallRegistry, EveryRecordHasItsOwnIDARegisteredOwnerAndRoundTrips) {
    RolePair pair;
    RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    const std::vector<RuntimeClass*> records = recordClasses();
    // The engine's, the game's and the tests' own records.
    EXPECT_GE(records.size(), 200u);
    for (RuntimeClass* record : records) {
        SCOPED_TRACE(std::wstring(record->name));
        int sameID = 0;
        for (RuntimeClass* c = registry->firstClass; c; c = c->nextClass)
            if (c->classID == record->classID) ++sameID;
        EXPECT_EQ(sameID, 1);
        ASSERT_NE(record->factory, nullptr);

        std::unique_ptr<RPC> sent(static_cast<RPC*>(record->createObject()));
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->getRuntimeClass(), record);
        RuntimeClass* owner = sent->getTargetClass();
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(registry->findClass(owner->classID), owner);
        EXPECT_TRUE(owner->isDerivedFrom(&OqaBase::classRecord));

        // Default arguments, no target: what is written reads back whole and
        // writes the same bytes again.
        Packet written(PACKET_NETWORK);
        std::unique_ptr<RPC> received(static_cast<RPC*>(record->createObject()));
        Packet again(PACKET_NETWORK);
        RolePair::as(pair.server, [&] {
            sent->netSerialize(written);
            std::unique_ptr<Packet> reading = RolePair::copyForReading(written);
            received->netSerialize(*reading);
            EXPECT_FALSE(reading->hasError());
            EXPECT_EQ(reading->remaining(), 0);
            received->netSerialize(again);
        });
        EXPECT_EQ(bytesOf(again), bytesOf(written));
    }
}

// A record declared by name gets the hash of "RPC_<Owner>_<name>", the ID
// that was written out by hand before.
TEST(RemoteCallRegistry, NamedRecordsKeepTheirHashedIDs) {
    static_assert(hashClassName(L"RPC_Enemy_construct") == 0xd138fa06u);
    static_assert(hashClassName(L"RPC_GameController_setWave") == 0x24bd01e0u);
    static_assert(hashClassName(L"RPC_GroupDelay_construct") == 0xf4410524u);
    struct Case {
        RuntimeClass* record;
        uint32_t classID;
    };
    const Case cases[] = {
        {&EnemyConstructRPC::classRecord, 0xd138fa06u},
        {&EnemyVanishRPC::classRecord, 0xec55c38au},
        {&GameObjectSetPositionRPC::classRecord, 0x511ccab5u},
        {&WaveShowZoneMarkerRPC::classRecord, 0xf8f34655u},
        {&SatelliteDockSetLockedRPC::classRecord, 0x2067c229u},
        {&EnemyDamageStageOnDamageTakenRPC::classRecord, 0xfad79d63u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.record->name));
        EXPECT_EQ(c.record->classID, c.classID);
    }
}
