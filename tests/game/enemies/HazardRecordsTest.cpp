// The playful hazards' classes and remote-call records: their IDs, parents,
// routing and argument counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/rpc/RPC.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FenceRPCs.h"
#include "game/enemies/FeatherMinion.h"
#include "game/enemies/FeatherRPCs.h"
#include "game/enemies/FootballFreeRPCs.h"
#include "support/ClassRecordRows.h"

TEST(HazardRecords, ClassesUnderTheirIds) {
    expectClassRecords({
        {&Fence::classRecord, L"_052bf6a1", &Enemy::classRecord},
        {&FootballFree::classRecord, L"_5e7293f5", &Enemy::classRecord},
        {&Feather::classRecord, L"_ff2250ff", &Enemy::classRecord},
        {&FeatherMinion::classRecord, L"_ec2838a9", &Feather::classRecord},
    });
}

TEST(HazardRecords, CallsUnderTheHashOfClassAndSender) {
    struct Case {
        RuntimeClass* record;
        uint32_t id;
        RuntimeClass* target;
        bool bRunsOnServer;
        size_t arguments;
    };
    const Case cases[] = {
        {&FenceConstructRPC::classRecord, 0xd4d5e7c9u, &Fence::classRecord, true, 7},
        {&FenceOnDeathRPC::classRecord, 0x7c7fbb67u, &Fence::classRecord, true, 1},
        {&FenceOnStateChangeRPC::classRecord, 0x2cc77f08u, &Fence::classRecord, true, 0},
        {&FootballFreeConstructRPC::classRecord, 0xeb48f59du, &FootballFree::classRecord, true, 3},
        {&FootballFreeVanishRPC::classRecord, 0xed9a8e81u, &FootballFree::classRecord, true, 0},
        {&FootballFreeVanish2RPC::classRecord, 0xa0ec5ed3u, &FootballFree::classRecord, true, 0},
        {&FootballFreeOnDeathRPC::classRecord, 0xa16d443bu, &FootballFree::classRecord, true, 1},
        {&FootballFreeOnStateChangeRPC::classRecord, 0x3ef556dcu, &FootballFree::classRecord, true, 0},
        {&FeatherConstructRPC::classRecord, 0x2c36d8a7u, &Feather::classRecord, true, 5},
        {&FeatherSetMotionRPC::classRecord, 0xae4b6944u, &Feather::classRecord, false, 4},
        {&FeatherSetMotion2RPC::classRecord, 0x77b891f6u, &Feather::classRecord, false, 4},
        {&FeatherOnZeroDamageTakenRPC::classRecord, 0x55336431u, &Feather::classRecord, true, 2},
        {&FeatherOnDeathRPC::classRecord, 0x0292dcc5u, &Feather::classRecord, true, 1},
    };
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.record->name));
        EXPECT_EQ(c.record->classID, c.id);
        EXPECT_EQ(c.record->parentClass, &RPC::classRecord);
        std::unique_ptr<RPC> call(static_cast<RPC*>(c.record->createObject()));
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->bRunsOnServer, c.bRunsOnServer);
        EXPECT_TRUE(call->bRunsOnClients);
        EXPECT_FALSE(call->bCallableFromClient);
        EXPECT_EQ(call->getTargetClass(), c.target);
        PropertyContainer arguments(L"", 0);
        call->addArgumentsTo(&arguments);
        EXPECT_EQ(arguments.getChildCount(), c.arguments);
    }
}
