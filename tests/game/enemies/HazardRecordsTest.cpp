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

// Each row holds a class record, its ID and its parent's record. FeatherMinion is the one row
// whose parent is Feather; the others sit directly under Enemy. The IDs are written out as
// literals, so a changed ID in a class makes its row fail here instead of passing unseen.
TEST(HazardRecords, ClassesUnderTheirIds) {
    expectClassRecords({
        {&Fence::classRecord, L"_052bf6a1", &Enemy::classRecord},
        {&FootballFree::classRecord, L"_5e7293f5", &Enemy::classRecord},
        {&Feather::classRecord, L"_ff2250ff", &Enemy::classRecord},
        {&FeatherMinion::classRecord, L"_ec2838a9", &Feather::classRecord},
    });
}

TEST(HazardRecords, CallsUnderTheHashOfClassAndSender) {
    // The engine object lives until the end of the test, so it is there while the records are
    // checked.
    Oqa engine{Oqa::BareTag{}};
    // A row gives the call's record, its ID, the class it belongs to and its argument count.
    // Adding an argument to a call means changing its count here. Only the two Feather motion
    // calls pass a fifth value; the other rows leave it at its default.
    expectServerCallRecords({
        {&FenceConstructRPC::classRecord, 0xd4d5e7c9u, &Fence::classRecord, 7},
        {&FenceOnDeathRPC::classRecord, 0x7c7fbb67u, &Fence::classRecord, 1},
        {&FenceOnStateChangeRPC::classRecord, 0x2cc77f08u, &Fence::classRecord, 0},
        {&FootballFreeConstructRPC::classRecord, 0xeb48f59du, &FootballFree::classRecord, 3},
        {&FootballFreeVanishRPC::classRecord, 0xed9a8e81u, &FootballFree::classRecord, 0},
        {&FootballFreeVanish2RPC::classRecord, 0xa0ec5ed3u, &FootballFree::classRecord, 0},
        {&FootballFreeOnDeathRPC::classRecord, 0xa16d443bu, &FootballFree::classRecord, 1},
        {&FootballFreeOnStateChangeRPC::classRecord, 0x3ef556dcu, &FootballFree::classRecord, 0},
        {&FeatherConstructRPC::classRecord, 0x2c36d8a7u, &Feather::classRecord, 5},
        {&FeatherSetMotionRPC::classRecord, 0xae4b6944u, &Feather::classRecord, 4, false},
        {&FeatherSetMotion2RPC::classRecord, 0x77b891f6u, &Feather::classRecord, 4, false},
        {&FeatherOnZeroDamageTakenRPC::classRecord, 0x55336431u, &Feather::classRecord, 2},
        {&FeatherOnDeathRPC::classRecord, 0x0292dcc5u, &Feather::classRecord, 1},
    });
}
