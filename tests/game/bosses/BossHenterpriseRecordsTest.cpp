// The Henterprise's classes and remote-call records, and its first boss
// wave's class: their IDs, parents, routing and argument counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Renderable.h"
#include "game/bosses/BossHenterpriseARPCs.h"
#include "game/bosses/BossHenterpriseBRPCs.h"
#include "game/bosses/BossHenterpriseBackdrop.h"
#include "game/bosses/BossHenterpriseCRPCs.h"
#include "game/bosses/BossHenterpriseRPCs.h"
#include "game/bosses/BossHenterpriseWreckRPCs.h"
#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/waves/WaveBossHenterpriseA.h"
#include "game/waves/WaveBossHenterpriseB.h"
#include "game/waves/WaveBossHenterpriseC.h"
#include "support/ClassRecordRows.h"

// Pins the identity of the Henterprise classes and their remote calls as literal tables, so a
// changed ID, parent, target class or argument count shows up as a mismatch. The first test covers
// the class tree, the second the calls sent on those classes. The two share no state, and a new
// class or call needs its own row.
TEST(BossHenterpriseRecords, ClassesUnderTheHashesOfTheirNames) {
    // Each row is a class record, its registered name and its parent's record. The bosses and the
    // backdrop go by hashed IDs, the waves by their plain names. The IDs of A, B and C differ only
    // in the last digit, so swapped rows are easy to miss. The wreck derives from BossHenterprise
    // itself, not from one of the three fights.
    expectClassRecords({
        {&BossHenterprise::classRecord, L"_14a3da20", &EnemyGroupDamageStage::classRecord},
        {&BossHenterpriseBackdrop::classRecord, L"_91ed9f06", &Renderable::classRecord},
        {&BossHenterpriseA::classRecord, L"_a91f1e61", &BossHenterprise::classRecord},
        {&BossHenterpriseWreck::classRecord, L"_4827bffc", &BossHenterprise::classRecord},
        {&BossHenterpriseB::classRecord, L"_a91f1e62", &BossHenterprise::classRecord},
        {&BossHenterpriseC::classRecord, L"_a91f1e63", &BossHenterprise::classRecord},
        {&WaveBossHenterpriseA::classRecord, L"WaveBossHenterpriseA", &Wave::classRecord},
        {&WaveBossHenterpriseB::classRecord, L"WaveBossHenterpriseB", &Wave::classRecord},
        {&WaveBossHenterpriseC::classRecord, L"WaveBossHenterpriseC", &Wave::classRecord},
    });
}

TEST(BossHenterpriseRecords, CallsUnderTheHashOfClassAndSender) {
    // Declared before the check so that the engine object outlives it; the class test above runs
    // without one.
    Oqa engine{Oqa::BareTag{}};
    // Each row is a call's record, its ID, the class it is sent on and its argument count. Where
    // the record is nullptr, the ID alone identifies the call. The count leaves out the target
    // object, so a construct call that names only its boss counts 0.
    expectServerCallRecords({
        {nullptr, 0x3b67a308u, &BossHenterprise::classRecord, 0},
        {nullptr, 0x67c7c4b2u, &BossHenterprise::classRecord, 3},
        {nullptr, 0x6c9b9ae6u, &BossHenterprise::classRecord, 1},
        {nullptr, 0x8611de5bu, &BossHenterprise::classRecord, 2},
        {nullptr, 0xeaab8909u, &BossHenterpriseA::classRecord, 0},
        {nullptr, 0x41fc0ca7u, &BossHenterpriseA::classRecord, 1},
        {nullptr, 0x8b0bc048u, &BossHenterpriseA::classRecord, 0},
        {nullptr, 0x61f13a64u, &BossHenterpriseWreck::classRecord, 2},
        {&BossHenterpriseBConstructRPC::classRecord, 0x70083e4au, &BossHenterpriseB::classRecord, 0},
        {&BossHenterpriseBOnDeathRPC::classRecord, 0xb6787da8u, &BossHenterpriseB::classRecord, 1},
        {&BossHenterpriseBOnStateChangeRPC::classRecord, 0x2e532e09u, &BossHenterpriseB::classRecord, 0},
        {&BossHenterpriseCConstructRPC::classRecord, 0xf564f38bu, &BossHenterpriseC::classRecord, 0},
        {&BossHenterpriseCOnDeathRPC::classRecord, 0x2af4eea9u, &BossHenterpriseC::classRecord, 1},
        {&BossHenterpriseCOnStateChangeRPC::classRecord, 0xd19a9bcau, &BossHenterpriseC::classRecord, 0},
        {nullptr, 0xa630a723u, &BossHenterpriseWreck::classRecord, 0},
    });
}
