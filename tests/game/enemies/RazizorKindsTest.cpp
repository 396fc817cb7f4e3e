// The chickens' and the placeholder's numbers at the first and the last
// planet, their drops at the campaign's start and end, and their classes'
// registration with their records.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChickenRig.h"
#include "engine/core/Oqa.h"
#include "engine/core/rpc/RPC.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorMetalMinion.h"
#include "game/enemies/RazizorMetalRPCs.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorPilotRPCs.h"
#include "game/vocabulary/DropKind.h"

namespace {

// Holds the expected numbers of the enemy kinds in tables and checks the live objects and the
// class records against them. The first test builds each kind in a new rig for every pairing of
// planet and campaign progress, and compares both the server's object and its client twin. The
// coin drop is left out there because it is drawn by chance, and the second test covers it over
// many chickens. The last test needs no game: it reads the static class records and creates each
// remote call from its record to look at its flags.
struct KindNumbers {
    int32_t hitPoints;
    int32_t points;
};

// One row of the table. The function member hides the concrete type, so a single loop can build
// every kind. The separations are the limits of the pause between shots that the enemy is expected
// to carry.
struct KindRow {
    const char* name;
    std::function<Enemy*(ChickenRig&)> make;
    KindNumbers planet0;
    KindNumbers planet11;
    bool bCounted;
    bool bBlocks;
    double minSeparation;
    double maxSeparation;
};

// Gives the make call for each type the one signature that the table needs. T must derive from
// Enemy for the returned pointer to convert.
template <class T>
Enemy* makeKind(ChickenRig& chickens) {
    return chickens.make<T>();
}

}  // namespace

TEST(ChickenKinds, NumbersAtTheFirstAndLastPlanet) {
    // Kinds 0 atom, 1 gift, 2 food 1, 15 random food 3-6, 16 food 0.
    const float chickenAt0[NUM_DROP_KINDS] = {1.0f / 45, 1.0f / 50, 1.0f / 70, 0, 0, 0, 0, 0,
                                              0,         0,         0,         0, 0, 0, 0, 0.05f, 0.8f};
    // Over the campaign only the first two chances rise, from 1/45 and 1/50 to 1/30 each; the
    // others are the same in both tables.
    const float chickenAt1[NUM_DROP_KINDS] = {1.0f / 30, 1.0f / 30, 1.0f / 70, 0, 0, 0, 0, 0,
                                              0,         0,         0,         0, 0, 0, 0, 0.05f, 0.8f};
    const float none[NUM_DROP_KINDS] = {};
    // At planet 11 the chickens have 12 times the hit points of planet 0, such as 125 to 1500, and
    // 2.1 times the points, such as 1500 to 3150. The minion's single point stays 1.
    const KindRow rows[] = {
        {"Razizor", makeKind<Razizor>, {100, 1000}, {1200, 2100}, true, true, 3.0, 30.0},
        {"RazizorMetal", makeKind<RazizorMetal>, {150, 2000}, {1800, 4200}, true, true, 5.0, 50.0},
        {"RazizorMetalMinion", makeKind<RazizorMetalMinion>, {150, 1}, {1800, 1}, false, true, 5.0, 50.0},
        {"RazizorPilot", makeKind<RazizorPilot>, {125, 1500}, {1500, 3150}, true, true, 5.0, 50.0},
        {"DummyEnemy", makeKind<DummyEnemy>, {0, 0}, {0, 0}, false, false, 0.0, 0.0},
    };
    for (const KindRow& row : rows) {
        // Made into a string so that the text is compared; comparing the bare pointers would test
        // addresses.
        const bool bChicken = std::string(row.name) != "DummyEnemy";
        for (int32_t planet : {0, 11}) {
            for (float progress : {0.0f, 1.0f}) {
                SCOPED_TRACE(std::string(row.name) + " planet " + std::to_string(planet) + " progress " +
                             std::to_string(progress));
                // A new rig each time starts the wave's counters afresh, so the spawned count
                // below can be checked as exactly 1 or 0.
                ChickenRig chickens;
                chickens.setCampaign(planet, progress);
                Enemy* enemy = row.make(chickens);
                ASSERT_NE(enemy, nullptr);
                chickens.rig.step(3);
                Enemy* twin = chickens.rig.twinOnClient(enemy);
                ASSERT_NE(twin, nullptr);
                // The planet alone selects the hit points and points, and the progress alone
                // selects the drop chances. Running all four pairings shows that neither affects
                // the other's numbers.
                const KindNumbers& expected = planet == 0 ? row.planet0 : row.planet11;
                const float* carried = !bChicken ? none : progress == 0.0f ? chickenAt0 : chickenAt1;
                for (Enemy* e : {enemy, twin}) {
                    EXPECT_EQ(e->hitPoints, expected.hitPoints);
                    EXPECT_EQ(e->points, expected.points);
                    EXPECT_EQ(e->bCountedInStatistics, row.bCounted);
                    EXPECT_EQ(e->bBlocksWaveEnd, row.bBlocks);
                    EXPECT_EQ(e->minFireSeparation, row.minSeparation);
                    EXPECT_EQ(e->maxFireSeparation, row.maxSeparation);
                    EXPECT_EQ(e->bMayCarryKey, bChicken);
                    EXPECT_EQ(e->keyGlowSize, bChicken ? 200.0f : 0.0f);
                    EXPECT_EQ(e->vulnerableMask, bChicken ? 128 : 0);
                    for (int kind = 0; kind < NUM_DROP_KINDS; ++kind) {
                        SCOPED_TRACE(kind);
                        // One chicken in 200 also carries three big coins.
                        if (kind == DROP_COIN2) continue;
                        EXPECT_FLOAT_EQ(e->carriedProbability[kind], carried[kind]);
                        // A kind with any chance at all is carried once, and a kind with none has
                        // a count of 0 too.
                        EXPECT_EQ(e->carriedCount[kind], carried[kind] > 0.0f ? 1 : 0);
                    }
                }
                // The spawned counts and hit points of the counted kinds.
                GameController* gc = GameRig::controllerOf(chickens.rig.client);
                // Read from the client's controller, to show that the counts are kept there as
                // well. The minion has 150 hit points but is not counted, so it must leave both
                // totals at 0.
                EXPECT_EQ(gc->getAwards().waveStats.enemiesSpawned.get(), row.bCounted ? 1 : 0);
                EXPECT_EQ(gc->getAwards().waveStats.enemyHitPointsSpawned.get(), row.bCounted ? expected.hitPoints : 0);
            }
        }
    }
}

TEST(ChickenKinds, OneChickenInTwoHundredCarriesCoinsOnEveryPeer) {
    ChickenRig chickens;
    std::vector<Razizor*> made;
    for (int i = 0; i < 600; ++i) made.push_back(chickens.make<Razizor>());
    chickens.rig.step(3);
    int carriers = 0;
    for (Razizor* chicken : made) {
        Razizor* twin = chickens.rig.twinOnClient(chicken);
        ASSERT_NE(twin, nullptr);
        // The coins and the wing phase vary from chicken to chicken, so equal values on the twin
        // show that the peers agree on the outcome and do not each draw their own.
        EXPECT_EQ(twin->carriedProbability[DROP_COIN2], chicken->carriedProbability[DROP_COIN2]);
        EXPECT_EQ(twin->wingPhase, chicken->wingPhase);
        // A chicken either has no chance of coins or is certain to drop them; for those that have
        // them, the chance must be exactly 1 and the count 3.
        if (chicken->carriedProbability[DROP_COIN2] == 0.0f) continue;
        ++carriers;
        EXPECT_EQ(chicken->carriedProbability[DROP_COIN2], 1.0f);
        EXPECT_EQ(chicken->carriedCount[DROP_COIN2], 3);
    }
    // 3 expected; a run of 600 draws from the shared generator.
    EXPECT_GE(carriers, 1);
    // The upper limit is loose enough for chance but still catches wrong odds: one chicken in 20
    // would give about 30 carriers.
    EXPECT_LE(carriers, 10);
    EXPECT_TRUE(chickens.rig.inLockStep());
}

TEST(ChickenKinds, RegisteredUnderTheirIDsWithTheirRecords) {
    struct ClassCase {
        RuntimeClass* record;
        const wchar_t* name;
        RuntimeClass* parent;
    };
    const ClassCase classes[] = {
        {&Razizor::classRecord, L"_1fba92f5", &Enemy::classRecord},
        {&RazizorMetal::classRecord, L"_d6506f88", &Razizor::classRecord},
        // Registered under the plain chicken, built as the armoured one.
        {&RazizorMetalMinion::classRecord, L"_1df37709", &Razizor::classRecord},
        {&RazizorPilot::classRecord, L"_d688ca5d", &Razizor::classRecord},
        {&DummyEnemy::classRecord, L"_051088cc", &Enemy::classRecord},
    };
    for (const ClassCase& c : classes) {
        SCOPED_TRACE(std::wstring(c.name));
        EXPECT_EQ(c.record->name, c.name);
        // Compared by address, which works because each class has a single static record.
        EXPECT_EQ(c.record->parentClass, c.parent);
        // A record with a factory can build an object of its class without the caller knowing the
        // type.
        EXPECT_NE(c.record->factory, nullptr);
    }
    // Ties a remote call's record to the text that its ID is hashed from and to the class of
    // object that the call acts on.
    struct RecordCase {
        RuntimeClass* record;
        const wchar_t* name;
        RuntimeClass* target;
    };
    // "RPC_<class>_<sender>" hashed.
    const RecordCase records[] = {
        {&RazizorConstructRPC::classRecord, L"RPC_Razizor_construct", &Razizor::classRecord},
        {&RazizorSetBodySkinRPC::classRecord, L"RPC_Razizor_setBodySkin", &Razizor::classRecord},
        {&RazizorSetBrightnessRPC::classRecord, L"RPC_Razizor_setBrightness", &Razizor::classRecord},
        {&RazizorSetFaceSkinRPC::classRecord, L"RPC_Razizor_setFaceSkin", &Razizor::classRecord},
        {&RazizorSetLookModeRPC::classRecord, L"RPC_Razizor_setLookMode", &Razizor::classRecord},
        {&RazizorOnDamageTakenRPC::classRecord, L"RPC_Razizor_onDamageTaken", &Razizor::classRecord},
        {&RazizorOnDeathRPC::classRecord, L"RPC_Razizor_onDeath", &Razizor::classRecord},
        {&RazizorAttackRPC::classRecord, L"RPC_Razizor_attack", &Razizor::classRecord},
        {&RazizorMetalAttackRPC::classRecord, L"RPC_RazizorMetal_attack", &RazizorMetal::classRecord},
        {&RazizorPilotAttackRPC::classRecord, L"RPC_RazizorPilot_attack", &RazizorPilot::classRecord},
    };
    // This test makes no rig, so it sets up a bare engine of its own; declared ahead of the loop,
    // it outlives every call created there.
    Oqa engine{Oqa::BareTag{}};
    for (const RecordCase& c : records) {
        SCOPED_TRACE(std::wstring(c.name));
        // The ID must equal the hash of the name, so changing a name in the table without the
        // class, or the other way round, fails here.
        EXPECT_EQ(c.record->classID, hashClassName(c.name));
        // The cast holds because every record in this table belongs to a remote call. The pointer
        // owns the new object and frees it at the end of the pass; the call is only inspected, not
        // sent.
        std::unique_ptr<RPC> call(static_cast<RPC*>(c.record->createObject()));
        ASSERT_NE(call, nullptr);
        // Together the three flags describe a call that runs on the server and on the clients but
        // that a client may not start.
        EXPECT_TRUE(call->bRunsOnServer);
        EXPECT_TRUE(call->bRunsOnClients);
        EXPECT_FALSE(call->bCallableFromClient);
        EXPECT_EQ(call->getTargetClass(), c.target);
    }
}
