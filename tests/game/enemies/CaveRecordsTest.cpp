// The cave enemies' and their editor objects' classes and remote-call
// records: their IDs, parents, routing and argument counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/rpc/RPC.h"
#include "game/enemies/CavePlantRPCs.h"
#include "game/enemies/SubmarineRPCs.h"
#include "game/enemies/TentacleRPCs.h"
#include "game/level/A99Object.h"
#include "game/level/EditorEnemy.h"
#include "game/level/EditorEnemySubmarine.h"
#include "game/level/EditorTentacle.h"
#include "support/ClassRecordRows.h"

// The number and the name are checked separately. The loop compares the ID stored in three of the
// records, while the table gives each class's registered name and its parent's record. A name is
// an underscore and eight hex digits with leading zeros kept, so EditorTentacle's 0x08973297 pairs
// with "_08973297".
TEST(CaveRecords, Classes) {
    for (auto [record, id] :
         {std::pair{&CavePlant::classRecord, 0x6e58d17eu}, std::pair{&EditorTentacle::classRecord, 0x08973297u},
          std::pair{&EditorEnemySubmarine::classRecord, 0x9ec1764bu}})
        EXPECT_EQ(record->classID, id) << std::wstring(record->name);
    expectClassRecords({
        {&CavePlant::classRecord, L"_6e58d17e", &EnemyDamageStage::classRecord},
        {&Tentacle::classRecord, L"_ed5545d0", &Enemy::classRecord},
        {&Submarine::classRecord, L"_3b9815e6", &EnemyDamageStage::classRecord},
        {&EditorTentacle::classRecord, L"_08973297", &A99Object::classRecord},
        {&EditorEnemySubmarine::classRecord, L"_9ec1764b", &EditorEnemy::classRecord},
    });
}

// A row holds the call's record, its ID, the class it is sent on and its argument count, such as 3
// for the plant's damage call and 0 for the tentacle's state change. The IDs are written out
// instead of being taken from the records, so a changed ID fails here even when both peers of one
// build still agree on it. A call that gains or loses an argument needs its count changed with it.
TEST(CaveRecords, CallsUnderTheHashOfClassAndSender) {
    Oqa engine{Oqa::BareTag{}};
    expectServerCallRecords({
        {&CavePlantConstructRPC::classRecord, 0xa4b90ce6u, &CavePlant::classRecord, 1},
        {&CavePlantOnDamageTakenRPC::classRecord, 0x8d56ed90u, &CavePlant::classRecord, 3},
        {&CavePlantOnDeathRPC::classRecord, 0xac2cf544u, &CavePlant::classRecord, 1},
        {&TentacleConstructRPC::classRecord, 0xf71fe338u, &Tentacle::classRecord, 1},
        {&TentacleSetExtensionRPC::classRecord, 0x3d4323dcu, &Tentacle::classRecord, 2},
        {&TentacleOnDamageTakenRPC::classRecord, 0xc9049ce2u, &Tentacle::classRecord, 3},
        {&TentacleOnDeathRPC::classRecord, 0x2be60f16u, &Tentacle::classRecord, 1},
        {&TentacleOnStateChangeRPC::classRecord, 0x116f99f7u, &Tentacle::classRecord, 0},
        {&SubmarineConstructRPC::classRecord, 0x1a86f34eu, &Submarine::classRecord, 1},
        {&SubmarineAttackRPC::classRecord, 0xdd3ba461u, &Submarine::classRecord, 2},
        {&SubmarineOnDeathRPC::classRecord, 0xa8fe21acu, &Submarine::classRecord, 1},
    });
}
