// The registry holds every wave class under its ID with its parent and
// factory, every script's records, the prefab waves' and Wave's own, each ID once.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/RPC.h"
#include "game/waves/Wave.h"
#include "game/waves/WavePrefab.h"
#include "game/waves/WavePrefabEarth.h"
#include "game/waves/WavePrefabPlanet.h"
#include "platform/WideText.h"
#include "support/ExpectFatal.h"

namespace {

// The scripts whose build makes formations (the others build nothing yet).
const std::set<uint32_t> kWaveRegistryBuilders = {0x875b545b, 0xb402402f, 0xa5dc5877, 0xe2cbc192, 0x1b7f4908,
                                                  0xd02d9351, 0xe258ff95, 0xd24d0855, 0x5b7e259d, 0xc6311e53,
                                                  0x942f5d99, 0xa9f48875, 0x6fca529b, 0xfeb430eb, 0x11fb9999,
                                                  0xb14ca1d1, 0x318b2e3e, 0x47545675, 0x47545676, 0xa3a0d674, 0x8fbcfd8d,
                                                  0xebab32fb, 0x0c067eb4,
                                                  0x9b72c038, 0x7efd7478,
                                                  0x20973f65, 0xd30b4e51,
                                                  0xfad313f5,
                                                  0xf87f7457, 0xb98808e0,
                                                  0xbc7df853, 0xca863d1d,
                                                  0xb7dffb7a, 0x8f12d228,
                                                  0x416e85d4, 0x34bc03af,
                                                  0xebab32fb, 0x0c067eb4, 0x0e24135e,
                                                  0x8421ef62,
                                                  0xdb74924b, 0x5abc3f11,
                                                  0xfad313f5, 0xa830a8bf, 0x69d920e1,
                                                  0xa806a45b, 0x644c948b,
                                                  0x920aea8b, 0xd4cbf847,
                                                  0xf87f7457, 0xb98808e0, 0x02aef108,
                                                  0xccb6d605, 0x6d980882,
                                                  0xf28ed9db, 0x47620a41,
                                                  0x9c076f61,
                                                  0x8421ef62, 0x8b5effa1, 0x8b5d2b85,
                                                  0x72bbb0c4, 0x8e41c784};

// Registered classes with the ID.
int registeredWithId(uint32_t classID) {
    // Walks the whole class list instead of stopping at the first match, so an ID registered twice
    // returns 2 and an ID nobody registered returns 0. The tests expect exactly 1, which rules out
    // both; findClass hands back a single record and could not show a duplicate.
    int n = 0;
    for (RuntimeClass* c = RuntimeClassManager::getInstance()->firstClass; c; c = c->nextClass)
        if (c->classID == classID) ++n;
    return n;
}

// Runs the record's factory and gives the caller ownership of the result. The dynamic_cast yields
// null when the object is not a Wave, so a caller that can't be sure of the class checks the
// pointer before using it.
std::unique_ptr<Wave> makeWave(const RuntimeClass* record) {
    return std::unique_ptr<Wave>(dynamic_cast<Wave*>(static_cast<BasicLink*>(record->createObject())));
}

// Nothing checks this cast at run time: the record must belong to a class derived from RPC and
// must have a factory. The registry scan further down tests both before it calls here.
std::unique_ptr<RPC> makeRecord(const RuntimeClass* record) {
    return std::unique_ptr<RPC>(static_cast<RPC*>(record->createObject()));
}

// The test stand-ins of tests/support and the wave tests.
bool isTestWave(uint32_t classID) { return (classID & 0xffffff00u) == 0x5eed3100u; }

}  // namespace

// Checks the registry in both directions. Each row must be found once with the right name, parent
// and factory, and then each registered class derived from Wave must have a row. A new wave class
// therefore needs a row here and both counts of 67 raised, or the test stops compiling or fails.
TEST(WaveRegistry, SixtySevenWaveClassesUnderTheirIdsParentsAndNames) {
    // A name of "_" is a marker, not the expected text: the expected name is then built from
    // classID. Any other name is compared as written.
    struct Case {
        uint32_t classID;
        const char* name;
        uint32_t parentID;
    };
    // The rows are checked independently, so their order doesn't matter. The last two have
    // 0x8ab4f843 as parent, which is the WavePrefab row's own ID; the rest have 0x00316133.
    const Case cases[] = {
        {0xccb6d605, "_", 0x00316133},  // Wave2Chainguns
        {0x20973f65, "_", 0x00316133},  // Wave2GridSpin
        {0xd30b4e51, "_", 0x00316133},  // Wave2SquareSwap
        {0x416e85d4, "_", 0x00316133},  // Wave360Crossing
        {0x0e24135e, "_", 0x00316133},  // Wave360GridRipple
        {0x920aea8b, "_", 0x00316133},  // Wave3ChaingunWeave
        {0xb7dffb7a, "_", 0x00316133},  // Wave3DescendingGroups
        {0xe258ff95, "_", 0x00316133},  // Wave3x3Squares
        {0xa806a45b, "_", 0x00316133},  // Wave4Astronauts
        {0x11fb9999, "_", 0x00316133},  // Wave4CardinalDirections
        {0xd4cbf847, "_", 0x00316133},  // Wave4Chainguns
        {0x318b2e3e, "_", 0x00316133},  // Wave4CyclicGroups
        {0x34bc03af, "_", 0x00316133},  // Wave4LaneCrossing
        {0x9b72c038, "_", 0x00316133},  // Wave4LaneHighway
        {0xbc7df853, "_", 0x00316133},  // Wave5Saucers4Vendors
        {0xb402402f, "_", 0x00316133},  // WaveAmphitheatre
        {0xb14ca1d1, "_", 0x00316133},  // WaveBarrierIntroduction5
        {0xdb74924b, "_", 0x00316133},  // WaveBlackHoles
        {0xa5dc5877, "_", 0x00316133},  // WaveBowKnot
        {0xe2cbc192, "_", 0x00316133},  // WaveBowKnot2Sided
        {0x8421ef62, "_", 0x00316133},  // WaveBubbleChain
        {0x72bbb0c4, "_", 0x00316133},  // WaveCentipede
        {0x6d980882, "_", 0x00316133},  // WaveChaingunIntroduction
        {0x644c948b, "_", 0x00316133},  // WaveClassic2Squares
        {0x47545675, "_", 0x00316133},  // WaveClassic2x2D
        {0x47545676, "_", 0x00316133},  // WaveClassic2x2E
        {0x8e41c784, "_", 0x00316133},  // WaveConcentricTriangles
        {0x47620a41, "_", 0x00316133},  // WaveCornFireworks
        {0xf28ed9db, "_", 0x00316133},  // WaveCornSun
        {0xa3a0d674, "_", 0x00316133},  // WaveEnemyCages
        {0xa830a8bf, "_", 0x00316133},  // WaveFenceRows
        {0x875b545b, "_", 0x00316133},  // WaveFirst
        {0x8fbcfd8d, "_", 0x00316133},  // WaveFlag
        {0xd24d0855, "_", 0x00316133},  // WaveFlowers
        {0x02aef108, "_", 0x00316133},  // WaveFootballKick
        {0x8f12d228, "_", 0x00316133},  // WaveFromCoverToCover
        {0x7efd7478, "_", 0x00316133},  // WaveHighwayFromQV4
        {0xfad313f5, "_", 0x00316133},  // WaveInfinity8
        {0xca863d1d, "_", 0x00316133},  // WaveMarchingColumns
        {0x5abc3f11, "_", 0x00316133},  // WaveMarchingU
        {0x5b7e259d, "_", 0x00316133},  // WavePilotIntroduction
        {0xf87f7457, "_", 0x00316133},  // WaveQuadrantReinforcements
        {0x8b5d2b85, "_", 0x00316133},  // WaveSafeboxFinal
        {0x8b5effa1, "_", 0x00316133},  // WaveSafeboxFlyby
        {0xebab32fb, "_", 0x00316133},  // WaveSpaceZirivezu
        {0x6fca529b, "_", 0x00316133},  // WaveSpawnerCrossing
        {0xa9f48875, "_", 0x00316133},  // WaveSpawnerIntroduction
        {0x0c067eb4, "_", 0x00316133},  // WaveSpawnerRandom
        {0xfeb430eb, "_", 0x00316133},  // WaveSpawnerRow
        {0x9c076f61, "_", 0x00316133},  // WaveSphereships
        {0x1b7f4908, "_", 0x00316133},  // WaveSplitCurtains
        {0xd02d9351, "_", 0x00316133},  // WaveSurfing
        {0xc6311e53, "_", 0x00316133},  // WaveSwimming5
        {0x942f5d99, "_", 0x00316133},  // WaveUShape
        {0x69d920e1, "_", 0x00316133},  // WaveVerticalFences
        {0xb98808e0, "_", 0x00316133},  // WaveWormhole
        {0x4ad07b2a, "WaveBossCrabV2", 0x00316133},
        {0x14c9c02d, "WaveBossHenperor", 0x00316133},
        {0xbb5a8594, "WaveBossHenterpriseA", 0x00316133},
        {0xbb5a8595, "WaveBossHenterpriseB", 0x00316133},
        {0xbb5a8596, "WaveBossHenterpriseC", 0x00316133},
        {0x113536f8, "WaveBossSpecialBoth", 0x00316133},
        {0x3cb256ed, "WaveBossSpecialForces", 0x00316133},
        {0x38af805a, "WaveBossSpecialNeeds", 0x00316133},
        {0x8ab4f843, "WavePrefab", 0x00316133},
        {0x1482f967, "WavePrefabPlanet", 0x8ab4f843},
        {0x7bf159f7, "WavePrefabEarth", 0x8ab4f843},
    };
    // Adding or dropping a row without changing the number fails at compile time. A row pasted
    // twice in place of another would still pass here; the size of the listed set catches that at
    // the end.
    static_assert(sizeof(cases) / sizeof(cases[0]) == 67);
    // Declared before the loop, so it is built before the first wave and destroyed after the last
    // one.
    Oqa engine{Oqa::BareTag{}};
    std::set<uint32_t> listed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listed.insert(c.classID);
        EXPECT_EQ(registeredWithId(c.classID), 1);
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(c.classID);
        // The record is dereferenced from here on, so a missing one has to stop the test. That
        // leaves the whole test function, and the rows after it go unchecked in that run.
        ASSERT_NE(record, nullptr);
        // Scripts go by "_" and their ID, the others by their own names.
        char hashed[16];
        // Eight digits with leading zeros kept: 0x0e24135e gives "_0e24135e", not "_e24135e". That
        // is nine characters and a terminator, well within the 16 of the buffer.
        snprintf(hashed, sizeof(hashed), "_%08x", static_cast<unsigned>(c.classID));
        EXPECT_EQ(wideToUtf8(record->name), std::string(c.name) == "_" ? std::string(hashed) : std::string(c.name));
        ASSERT_NE(record->parentClass, nullptr);
        EXPECT_EQ(record->parentClass->classID, c.parentID);
        std::unique_ptr<Wave> wave = makeWave(record);
        ASSERT_NE(wave, nullptr);
        // The object must name the very record that made it. A factory that builds another class,
        // or a class that inherits its parent's getRuntimeClass, would pass the checks above and
        // fail here.
        EXPECT_EQ(wave->getRuntimeClass(), record);
    }
    // The set drops repeats, so two rows with the same ID would leave 66.
    EXPECT_EQ(listed.size(), 67u);
    // No other class derives from Wave.
    for (RuntimeClass* c = RuntimeClassManager::getInstance()->firstClass; c; c = c->nextClass) {
        // Three kinds of record are passed over: Wave's own, the test waves, whose IDs run from
        // 0x5eed3100 to 0x5eed31ff, and classes that don't derive from Wave.
        if (c == &Wave::classRecord || isTestWave(c->classID) || !c->isDerivedFrom(&Wave::classRecord)) continue;
        // The row trace is out of scope here, so the message carries the class name itself. As an
        // expectation it lets the scan go on and report each unlisted class.
        EXPECT_TRUE(listed.count(c->classID)) << wideToUtf8(c->name);
    }
}

// Each row is checked as a registered record, then executed on a fresh object of its script, where
// the slot it reached shows in bWaveBuilt and starfieldSpeed. A scan of the registry afterwards
// accounts for the remaining records that target a wave class.
TEST(WaveRegistry, SeventyNineScriptRecordsRunEverywhereThroughTheirSlot) {
    // The slot decides what execution must leave behind: 29 sets starfieldSpeed to 25, 30 is the
    // building slot, and 28 and 31 must change neither field.
    struct Case {
        uint32_t recordID;
        uint32_t scriptID;
        int slot;
    };
    // recordID is unique, but a script has one row for each slot it has a record for: 0xf28ed9db
    // appears with 30 and again with 28.
    const Case cases[] = {
        {0x73a5e20f, 0xccb6d605, 30},
        {0x7971ca16, 0x20973f65, 29},
        {0xeabda2ef, 0x20973f65, 30},
        {0x81d8af5b, 0xd30b4e51, 30},
        {0xcb412fc5, 0x416e85d4, 29},
        {0xa1f44efe, 0x416e85d4, 30},
        {0x60cdefcf, 0x0e24135e, 29},
        {0xf9e7fb48, 0x0e24135e, 30},
        {0x2bcc28d5, 0x920aea8b, 30},
        {0x4dc92aeb, 0xb7dffb7a, 29},
        {0x40ebabe4, 0xb7dffb7a, 30},
        {0x02e0f19f, 0xe258ff95, 30},
        {0x0ed3eb25, 0xa806a45b, 30},
        {0x028b81a3, 0x11fb9999, 30},
        {0x44024500, 0x11fb9999, 28},
        {0xf9ca22f8, 0xd4cbf847, 29},
        {0x15bfd711, 0xd4cbf847, 30},
        {0x0c1a92af, 0x318b2e3e, 29},
        {0x5b5c8a28, 0x318b2e3e, 30},
        {0x18aa76f9, 0x34bc03af, 30},
        {0x073def62, 0x9b72c038, 30},
        {0x7661529d, 0xbc7df853, 30},
        {0x3e8f26f9, 0xb402402f, 30},
        {0x8f95a35b, 0xb14ca1d1, 30},
        {0x0b95f3fc, 0xdb74924b, 29},
        {0xcd61a695, 0xdb74924b, 30},
        {0xac4d91a8, 0xa5dc5877, 29},
        {0xe4ea43c1, 0xa5dc5877, 30},
        {0x9315e0fc, 0xe2cbc192, 30},
        {0xe711e3cc, 0x8421ef62, 30},
        {0xd989b5b5, 0x72bbb0c4, 29},
        {0xb4e91aee, 0x72bbb0c4, 30},
        {0xf678d96c, 0x6d980882, 30},
        {0x2c436f55, 0x644c948b, 30},
        {0x76ff0626, 0x47545675, 29},
        {0x93a5d8ff, 0x47545675, 30},
        {0xc4993660, 0x47545676, 30},
        {0x3de246ae, 0x8e41c784, 30},
        {0xec98b7f2, 0x47620a41, 29},
        {0x168bfe4b, 0x47620a41, 30},
        {0x5f7a9ea5, 0xf28ed9db, 30},
        {0x3e795ac2, 0xf28ed9db, 28},
        {0xd059cbe5, 0xa3a0d674, 29},
        {0x1dd55f1e, 0xa3a0d674, 30},
        {0xe7924009, 0xa830a8bf, 30},
        {0xebb06025, 0x875b545b, 30},
        {0x8f206997, 0x8fbcfd8d, 30},
        {0x3b3a8cdf, 0xd24d0855, 30},
        {0x5837fe32, 0x02aef108, 30},
        {0x09193d52, 0x8f12d228, 30},
        {0x6bc484a2, 0x7efd7478, 30},
        {0x1dfe5aa6, 0xfad313f5, 29},
        {0x1c517d7f, 0xfad313f5, 30},
        {0xcda844ce, 0xca863d1d, 29},
        {0x3cef58a7, 0xca863d1d, 30},
        {0x53e7ff1b, 0x5abc3f11, 30},
        {0x44615a27, 0x5b7e259d, 30},
        {0x733a1f21, 0xf87f7457, 30},
        {0xe8a353b6, 0x8b5d2b85, 29},
        {0x6222908f, 0x8b5d2b85, 30},
        {0xa3761b2b, 0x8b5effa1, 30},
        {0xe2cb426b, 0x8b5effa1, 31},
        {0x729dfec5, 0xebab32fb, 30},
        {0x93151ecc, 0x6fca529b, 29},
        {0x9e244365, 0x6fca529b, 30},
        {0x0177eeff, 0xa9f48875, 30},
        {0x7052e4de, 0x0c067eb4, 30},
        {0xd6fce135, 0xfeb430eb, 30},
        {0xa394066b, 0x9c076f61, 30},
        {0x6890c6f9, 0x1b7f4908, 29},
        {0xfc5412b2, 0x1b7f4908, 30},
        {0x4a0fc202, 0xd02d9351, 29},
        {0x2d00c25b, 0xd02d9351, 30},
        {0xcbf1911d, 0xc6311e53, 30},
        {0xe729ddca, 0x942f5d99, 29},
        {0x03833323, 0x942f5d99, 30},
        {0x8e4dfd6b, 0x69d920e1, 30},
        {0xeb52e251, 0xb98808e0, 29},
        {0x52a42d0a, 0xb98808e0, 30},
    };
    static_assert(sizeof(cases) / sizeof(cases[0]) == 79);
    Oqa engine{Oqa::BareTag{}};
    std::set<uint32_t> listed;
    for (const Case& c : cases) {
        // A failure prints this ID in decimal while the table is in hex: the first row,
        // 0x73a5e20f, shows as 1940251151.
        SCOPED_TRACE(c.recordID);
        listed.insert(c.recordID);
        EXPECT_EQ(registeredWithId(c.recordID), 1);
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(c.recordID);
        RuntimeClass* script = RuntimeClassManager::getInstance()->findClass(c.scriptID);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(script, nullptr);
        char hashed[16];
        snprintf(hashed, sizeof(hashed), "_%08x", static_cast<unsigned>(c.recordID));
        EXPECT_EQ(wideToUtf8(record->name), hashed);
        // Compared by address, so the record must be a direct child of RPC; one derived through a
        // class in between would fail.
        EXPECT_EQ(record->parentClass, &RPC::classRecord);
        std::unique_ptr<RPC> call = makeRecord(record);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->getRuntimeClass(), record);
        // These three flags are the same for each script record: it runs on the server and on the
        // clients, and a client may not call it.
        EXPECT_TRUE(call->bRunsOnServer);
        EXPECT_TRUE(call->bRunsOnClients);
        EXPECT_FALSE(call->bCallableFromClient);
        // Ties the record to its script. The execution below relies on this, since the target it
        // is given is an object of that script's class.
        EXPECT_EQ(call->getTargetClass(), script);
        // Executed, it reaches the slot of the script it names. A script that
        // builds formations stops there without a game, at its first look
        // for a layer.
        std::unique_ptr<Wave> wave = makeWave(script);
        // The call only borrows the wave; the unique_ptr still owns it and frees it at the end of
        // this pass of the loop.
        call->target = wave.get();
        // Both conditions matter. 0x20973f65 is in the set, yet its slot 29 row runs to the end
        // below; only its slot 30 row is expected to stop. A script that starts or stops making
        // formations has to be added to or taken out of the set.
        if (c.slot == 30 && kWaveRegistryBuilders.count(c.scriptID)) {
            // The expected text is a regular expression, hence the escaped parentheses.
            EXPECT_FATAL(call->execute(), "Statement: playField!=NULL\n Function: layer\\(\\)");
            continue;
        }
        call->execute();
        // Each slot 30 script in the table is in the builders set, so the rows that get this far
        // have slot 28, 29 or 31 and must leave the flag false. A slot 30 script outside the set
        // would have to come back with it true.
        EXPECT_EQ(wave->bWaveBuilt, c.slot == 30);
        // A fresh wave has speed 0, so 25 shows that slot 29 was reached, and 0 that another slot
        // was.
        EXPECT_EQ(wave->starfieldSpeed, c.slot == 29 ? 25.0f : 0.0f);
    }
    EXPECT_EQ(listed.size(), 79u);
    // The prefab waves' records: the trigger call under its stated ID, the
    // overridden slots under their names' hashes, each on its class.
    const std::map<uint32_t, RuntimeClass*> prefabOwn = {
        {0x1c80b8ca, &WavePrefab::classRecord},        // activateTrigger
        {0x6b0f3613, &WavePrefab::classRecord},        // RPC_WavePrefab_showIntro
        {0xa4b08f8d, &WavePrefab::classRecord},        // RPC_WavePrefab_createWave
        {0xe2c6ad31, &WavePrefabPlanet::classRecord},  // RPC_WavePrefabPlanet_createWave
        {0x0af8e747, &WavePrefabEarth::classRecord},   // RPC_WavePrefabEarth_showIntro
        {0x41d06741, &WavePrefabEarth::classRecord},   // RPC_WavePrefabEarth_createWave
    };
    // Every other record on a wave is one of Wave's own.
    int waveOwn = 0, prefabSeen = 0;
    // Sorts each record by elimination, and the order counts. Script records leave first through
    // the listed set. Prefab records must be handled before the last check, because their classes
    // derive from Wave too and would fail the comparison with Wave itself.
    for (RuntimeClass* c = RuntimeClassManager::getInstance()->firstClass; c; c = c->nextClass) {
        // The target class can only be asked of an instance, so RPC itself and classes without a
        // factory are skipped before one is made.
        if (!c->isDerivedFrom(&RPC::classRecord) || c == &RPC::classRecord || !c->factory) continue;
        std::unique_ptr<RPC> call = makeRecord(c);
        if (!call->getTargetClass()->isDerivedFrom(&Wave::classRecord)) continue;
        if (listed.count(c->classID)) continue;
        if (call->getTargetClass()->isDerivedFrom(&WavePrefab::classRecord)) {
            // Has to stop the test on an unknown ID, because at() on the next line throws for a
            // missing key.
            ASSERT_EQ(prefabOwn.count(c->classID), 1u) << wideToUtf8(c->name);
            // The class must match exactly: 0xe2c6ad31 has to name WavePrefabPlanet, and naming
            // its parent WavePrefab would fail.
            EXPECT_EQ(call->getTargetClass(), prefabOwn.at(c->classID)) << wideToUtf8(c->name);
            EXPECT_TRUE(call->bRunsOnServer && call->bRunsOnClients && !call->bCallableFromClient);
            ++prefabSeen;
            continue;
        }
        // Test waves get no exemption here, unlike in the class scan: a record that targets one
        // would fail.
        EXPECT_EQ(call->getTargetClass(), &Wave::classRecord) << wideToUtf8(c->name);
        ++waveOwn;
    }
    // The loop only shows that nothing unexpected is registered. These totals show that nothing is
    // absent: one prefab record gone would give 5.
    EXPECT_EQ(waveOwn, 6);
    EXPECT_EQ(prefabSeen, 6);
}

// Names the six IDs that the scan above only counts. Together the two tests fix the set: the count
// rules out a seventh, and this table rules out a replaced one.
TEST(WaveRegistry, WavesOwnSixRecords) {
    // The method text only labels failures; it is not compared with the record's name.
    struct Case {
        uint32_t recordID;
        const char* method;
        bool bRunsOnServer;
    };
    const Case cases[] = {
        {0xf1bf71d7, "setVariant", true}, {0x6d52549a, "onStateChange", true}, {0x9e3d9003, "showIntro", true},
        {0x3daa277d, "createWave", true}, {0xf53b4f00, "endWave", true},     {0xf8f34655, "showZoneMarker", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(registeredWithId(c.recordID), 1);
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(c.recordID);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<RPC> call = makeRecord(record);
        EXPECT_EQ(call->getTargetClass(), &Wave::classRecord);
        // The one flag that differs between rows: 0xf8f34655 must run on the clients alone, the
        // other five on both sides.
        EXPECT_EQ(call->bRunsOnServer, c.bRunsOnServer);
        EXPECT_TRUE(call->bRunsOnClients);
        EXPECT_FALSE(call->bCallableFromClient);
    }
}
