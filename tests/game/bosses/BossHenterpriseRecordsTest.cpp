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
#include "game/bosses/BossHenterpriseBackdrop.h"
#include "game/bosses/BossHenterpriseRPCs.h"
#include "game/bosses/BossHenterpriseWreckRPCs.h"
#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/waves/WaveBossHenterpriseA.h"
#include "support/ClassRecordRows.h"

TEST(BossHenterpriseRecords, ClassesUnderTheHashesOfTheirNames) {
    expectClassRecords({
        {&BossHenterprise::classRecord, L"_14a3da20", &EnemyGroupDamageStage::classRecord},
        {&BossHenterpriseBackdrop::classRecord, L"_91ed9f06", &Renderable::classRecord},
        {&BossHenterpriseA::classRecord, L"_a91f1e61", &BossHenterprise::classRecord},
        {&BossHenterpriseWreck::classRecord, L"_4827bffc", &BossHenterprise::classRecord},
        {&WaveBossHenterpriseA::classRecord, L"WaveBossHenterpriseA", &Wave::classRecord},
    });
}

TEST(BossHenterpriseRecords, CallsUnderTheHashOfClassAndSender) {
    struct Case {
        uint32_t id;
        RuntimeClass* target;
        size_t arguments;
    };
    const Case cases[] = {
        {0x3b67a308u, &BossHenterprise::classRecord, 0},       {0x67c7c4b2u, &BossHenterprise::classRecord, 3},
        {0x6c9b9ae6u, &BossHenterprise::classRecord, 1},       {0x8611de5bu, &BossHenterprise::classRecord, 2},
        {0xeaab8909u, &BossHenterpriseA::classRecord, 0},      {0x41fc0ca7u, &BossHenterpriseA::classRecord, 1},
        {0x8b0bc048u, &BossHenterpriseA::classRecord, 0},      {0x61f13a64u, &BossHenterpriseWreck::classRecord, 2},
        {0xa630a723u, &BossHenterpriseWreck::classRecord, 0},
    };
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(c.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->parentClass, &RPC::classRecord);
        std::unique_ptr<RPC> call(static_cast<RPC*>(record->createObject()));
        ASSERT_NE(call, nullptr);
        EXPECT_TRUE(call->bRunsOnServer);
        EXPECT_TRUE(call->bRunsOnClients);
        EXPECT_FALSE(call->bCallableFromClient);
        EXPECT_EQ(call->getTargetClass(), c.target);
        PropertyContainer arguments(L"", 0);
        call->addArgumentsTo(&arguments);
        EXPECT_EQ(arguments.getChildCount(), c.arguments);
    }
}
