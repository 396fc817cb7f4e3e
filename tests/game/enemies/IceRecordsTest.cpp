// The ice rocks', jellyfish's and thunder's classes and remote-call records:
// their IDs, parents, routing and argument counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/rpc/RPC.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/IceRockMinion.h"
#include "game/enemies/IceRockRPCs.h"
#include "game/enemies/JellyfishMinion.h"
#include "game/enemies/JellyfishRPCs.h"
#include "game/enemies/ThunderRPCs.h"
#include "support/ClassRecordRows.h"

// Each row gives a class record, its ID and its parent. The two minions hang under their own
// full-sized class and reach Enemy only through it, so they are also rocks and jellyfish to a
// check by class.
TEST(IceRecords, ClassesUnderTheHashesOfTheirNames) {
    expectClassRecords({
        {&IceRock::classRecord, L"_e19c90a0", &Enemy::classRecord},
        {&IceRockMinion::classRecord, L"_4075ed0a", &IceRock::classRecord},
        {&Jellyfish::classRecord, L"_6037bdea", &Enemy::classRecord},
        {&JellyfishMinion::classRecord, L"_445469d4", &Jellyfish::classRecord},
        {&Thunder::classRecord, L"_3d37ac3a", &Enemy::classRecord},
    });
}

// Each row gives a call's record, its ID, the class it may be aimed at and its number of
// arguments. The target is not counted: a rock's construct call carries size, place, speed and
// heading, which makes 4, and a thunder's path call carries two knots with a control vector each,
// also 4.
TEST(IceRecords, CallsUnderTheHashOfClassAndSender) {
    Oqa engine{Oqa::BareTag{}};
    expectServerCallRecords({
        {&IceRockConstructRPC::classRecord, 0x9f19d588u, &IceRock::classRecord, 4},
        {&IceRockBounceRPC::classRecord, 0x9928929fu, &IceRock::classRecord, 3},
        {&IceRockOnDeathRPC::classRecord, 0xa11f2d66u, &IceRock::classRecord, 1},
        {&JellyfishConstructRPC::classRecord, 0xbe4b7052u, &Jellyfish::classRecord, 0},
        {&JellyfishOnDamageTakenRPC::classRecord, 0x270526fcu, &Jellyfish::classRecord, 3},
        {&JellyfishOnDeathRPC::classRecord, 0x78b78db0u, &Jellyfish::classRecord, 1},
        {&ThunderConstructRPC::classRecord, 0x7957b9a2u, &Thunder::classRecord, 1},
        {&ThunderSetPathRPC::classRecord, 0xbcc4dc96u, &Thunder::classRecord, 4},
        {&ThunderOnStateChangeRPC::classRecord, 0xff209561u, &Thunder::classRecord, 0},
    });
}
