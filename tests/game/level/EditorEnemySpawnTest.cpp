// Editor enemies spawned on every peer: the autofire hand-over, the place
// without a program, the spawned-object record, the kinds' construct
// settings and the chickens' looks by spawn index.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "engine/core/property/PropertyContainer.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/Submarine.h"
#include "game/level/EditorEnemyChaingun.h"
#include "game/level/EditorEnemyChick.h"
#include "game/level/EditorEnemyRazizor.h"
#include "game/level/EditorEnemyRazizorMetal.h"
#include "game/level/EditorEnemyRazizorPilot.h"
#include "game/level/EditorEnemySubmarine.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/Navigator.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"
#include "EnemySpawnRig.h"

namespace {
// The IDs under which the tests place editor objects in the level and later ask the rig to spawn
// them. The chicken test also uses them to choose the class, so the metal and pilot values must
// stay distinct from the plain one.
enum : int32_t { SPAWN_CHICK = 100, SPAWN_CHAINGUN = 101, SPAWN_RAZIZOR = 102, SPAWN_METAL = 103, SPAWN_PILOT = 104 };

// Returns the first property with that name on the top level, or null if there is none; children
// of containers are not searched. The pointer belongs to the container and is good only while that
// container lives.
Property* spawnPropertyNamed(PropertyContainer& properties, const wchar_t* name) {
    for (BasicLink* link = properties.firstChild; link; link = link->next)
        if (static_cast<Property*>(link)->name == name) return static_cast<Property*>(link);
    return nullptr;
}

}  // namespace

// The minimum alone decides. At 0 or below none of the six settings reaches the chick, although
// the editor object carries a maximum of 4.5 and a burst count of 3. Above 0 all six do.
TEST(EditorEnemySpawn, AutofireIsHandedOverOnlyAboveAZeroMinimum) {
    struct Case {
        const char* name;
        double minimum;
        // Varied independently of the minimum to show that it does not take part in the decision:
        // 3.0 is ignored while the minimum is 0, and 0.0 is still handed over when the minimum is
        // 2.0.
        double first;
        // Expected on the server's chick: min, max, first, burst count, burst separation, attack type.
        double wantMin, wantMax, wantFirst;
        int32_t wantBurst;
        double wantSeparation;
        int32_t wantType;
    };
    const Case cases[] = {
        {"minimum 0: the chick's own 5 to 50 s", 0.0, 3.0, 5.0, 50.0, 0.0, 1, 0.0, 0},
        {"minimum below 0: the same", -1.0, 3.0, 5.0, 50.0, 0.0, 1, 0.0, 0},
        {"above 0: all six, a first separation of 0 too", 2.0, 0.0, 2.0, 4.5, 0.0, 3, 0.25, 7},
        {"above 0 with a first separation", 0.5, 3.0, 0.5, 4.5, 3.0, 3, 0.25, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback reads the case by reference, which holds because the rig is created and
        // destroyed within the same pass of the loop.
        EnemySpawnRig rig([&](EnemyLevel& l) {
            auto* chick = l.add<EditorEnemyChick>(SPAWN_CHICK);
            chick->autofire_minFireSeparation = c.minimum;
            // From here on the values are the same in all cases apart from the first separation,
            // and they differ from the chick's own, so a setting that was or was not handed over
            // can be told apart.
            chick->autofire_maxFireSeparation = 4.5;
            chick->autofire_firstFireSeparation = c.first;
            chick->autofire_burstCount = 3;
            chick->autofire_burstSeparation = 0.25;
            chick->autofire_autoAttackType = 7;
        });
        rig.spawn(SPAWN_CHICK);
        auto* chick = rig.spawnedOn<Chick>(rig.game.server);
        ASSERT_NE(chick, nullptr);
        // Exact comparison is fine for these fractions: 0.25, 0.5 and 4.5 have exact binary forms,
        // so no rounding can creep in on the way.
        EXPECT_EQ(chick->minFireSeparation, c.wantMin);
        EXPECT_EQ(chick->maxFireSeparation, c.wantMax);
        EXPECT_EQ(chick->firstFireSeparation, c.wantFirst);
        EXPECT_EQ(chick->burstCount, c.wantBurst);
        EXPECT_EQ(chick->burstSeparation, c.wantSeparation);
        EXPECT_EQ(chick->autoAttackType, c.wantType);
    }
}

TEST(EditorEnemySpawn, WithoutNavigatorTheEnemyStaysWhereItsClassPutsItAndOneIndexKeepsTheLastSpawn) {
    EnemySpawnRig rig([](EnemyLevel& l) { l.add<EditorEnemyChick>(SPAWN_CHICK, Vector(120.0f, 40.0f, 0.0f)); });
    EXPECT_EQ(rig.spawn(SPAWN_CHICK, 3), 3);
    // Taken before the second spawn and used afterwards only to compare addresses, never to reach
    // into the object.
    Chick* first = rig.spawnedOn<Chick>(rig.game.server);
    // Spawning again under an index already in use is accepted and returns the same index.
    EXPECT_EQ(rig.spawn(SPAWN_CHICK, 3), 3);
    for (NetRole* role : rig.roles()) {
        SCOPED_TRACE(role == rig.game.server ? "server" : "client");
        auto* second = rig.spawnedOn<Chick>(role);
        ASSERT_NE(second, nullptr);
        // No program: nothing took it to the editor object's place, and it stays.
        EXPECT_EQ(second->navigator->firstChild, nullptr);
        EXPECT_EQ(second->navigator->previousCommand.get(), nullptr);
        // Read afresh for each peer, because the pass for the first one has already moved the game
        // on by the frames below.
        const Vector before = second->position;
        EXPECT_NE(before.x, 120.0f);
        rig.game.frame(5);
        EXPECT_EQ(second->position.x, before.x);
        EXPECT_EQ(second->position.y, before.y);
        auto* editor = rig.editorOn<EditorEnemyChick>(role, SPAWN_CHICK);
        // Both spawns used index 3, so the editor object's record for it must now hold the later
        // chick, on each peer separately.
        EXPECT_EQ(editor->runtime_getSpawnedObject(3), second);
    }
    EXPECT_NE(first, rig.spawnedOn<Chick>(rig.game.server));
    // The chicks' sizes pulse on each peer by itself.
    EXPECT_TRUE(rig.game.inLockStep(true, false));
}

TEST(EditorEnemySpawn, ChaingunSendsItsOwnFiringSettings) {
    struct Case {
        const char* name;
        bool bDefaults;
        int32_t wantShots;
        double wantAcquire, wantInterBurst;
        float wantHeading;
    };
    // The defaults row leaves the editor object untouched and so pins its constructed values; the
    // other row changes all four settings, each to something other than its default.
    const Case cases[] = {
        {"defaults", true, 1, 1.0, 0.25, 0.0f},
        {"set", false, 4, 0.5, 2.0, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemySpawnRig rig([&](EnemyLevel& l) {
            auto* gun = l.add<EditorEnemyChaingun>(SPAWN_CHAINGUN);
            if (c.bDefaults) return;
            gun->burstCount = 4;
            gun->acquireTargetDelay = 0.5;
            gun->interBurstDelay = 2.0;
            gun->initialHeading = 1.5f;
        });
        // The heading before the turret's first turn.
        rig.spawn(SPAWN_CHAINGUN, 0, 0);
        // The heading is checked before any frame is run and on the server alone. The remaining
        // settings do not change with aiming, so they are compared on both peers after the frames.
        EXPECT_EQ(rig.spawnedOn<Chaingun>(rig.game.server)->turretAngle.value, c.wantHeading);
        rig.game.frame(2);
        for (NetRole* role : rig.roles()) {
            auto* gun = rig.spawnedOn<Chaingun>(role);
            ASSERT_NE(gun, nullptr);
            EXPECT_EQ(gun->shotsPerBurst, c.wantShots);
            EXPECT_EQ(gun->acquireTargetDelay, c.wantAcquire);
            EXPECT_EQ(gun->interBurstDelay, c.wantInterBurst);
        }
    }
}

// The expected frame is subSkin + delta * (index / batching) with whole-number division. With 2, 1
// and 3, indexes 0 to 2 give 2, indexes 3 to 5 give 3 and index 6 gives 4. The metal case is 1 + 2
// * (5 / 2) = 5.
TEST(EditorEnemySpawn, ChickensWearTheirLooksWithFramesSteppingByIndex) {
    struct Case {
        const char* name;
        int32_t uid;
        int32_t subSkin, delta, batching;
        int32_t torso, face, look;
        int32_t index;
        int32_t wantFrame;
    };
    // Frames come wrapped into the body picture's 32 frames of the stubs.
    const Case cases[] = {
        {"defaults", SPAWN_RAZIZOR, 0, 0, 1, 0, 0, 2, 9, 0},
        {"index 0 of 2, 1, 3", SPAWN_RAZIZOR, 2, 1, 3, 0, 0, 2, 0, 2},
        {"index 1", SPAWN_RAZIZOR, 2, 1, 3, 0, 0, 2, 1, 2},
        {"index 2", SPAWN_RAZIZOR, 2, 1, 3, 0, 0, 2, 2, 2},
        {"index 3", SPAWN_RAZIZOR, 2, 1, 3, 0, 0, 2, 3, 3},
        {"index 4", SPAWN_RAZIZOR, 2, 1, 3, 0, 0, 2, 4, 3},
        {"index 5", SPAWN_RAZIZOR, 2, 1, 3, 0, 0, 2, 5, 3},
        {"index 6", SPAWN_RAZIZOR, 2, 1, 3, 0, 0, 2, 6, 4},
        {"delta 0", SPAWN_RAZIZOR, 5, 0, 1, 1, 3, 0, 6, 5},
        {"metal, styles", SPAWN_METAL, 1, 2, 2, 2, 1, 1, 5, 5},
        {"pilot, defaults", SPAWN_PILOT, 0, 0, 1, 0, 0, 2, 4, 0},
        {"batching 0 acts as 1", SPAWN_RAZIZOR, 0, 1, 0, 0, 0, 2, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemySpawnRig rig([&](EnemyLevel& l) {
            // All three branches convert to the shared base pointer, so the look settings are
            // written the same way whichever class was added.
            EditorEnemyRazizor* chicken = c.uid == SPAWN_METAL   ? l.add<EditorEnemyRazizorMetal>(c.uid)
                                          : c.uid == SPAWN_PILOT ? l.add<EditorEnemyRazizorPilot>(c.uid)
                                                                 : l.add<EditorEnemyRazizor>(c.uid);
            chicken->subSkin = c.subSkin;
            chicken->subSkinDelta = c.delta;
            chicken->subSkinBatching = c.batching;
            chicken->torsoStyle = c.torso;
            chicken->faceStyle = c.face;
            chicken->lookAt = c.look;
        });
        rig.spawn(c.uid, c.index);
        for (NetRole* role : rig.roles()) {
            auto* chicken = rig.spawnedOn<Razizor>(role);
            ASSERT_NE(chicken, nullptr);
            // The lookup above asks for a Razizor, which the derived kinds would satisfy as well.
            // Comparing the runtime class is what proves that the exact kind was spawned.
            EXPECT_EQ(chicken->getRuntimeClass(), c.uid == SPAWN_METAL   ? &RazizorMetal::classRecord
                                                  : c.uid == SPAWN_PILOT ? &RazizorPilot::classRecord
                                                                         : &Razizor::classRecord);
            EXPECT_EQ(chicken->bodyStyle, c.torso);
            EXPECT_EQ(chicken->bodyFrame, c.wantFrame);
            EXPECT_EQ(chicken->faceStyle, c.face);
            EXPECT_EQ(chicken->lookMode, c.look);
            EXPECT_EQ(rig.editorOn<EditorEnemyRazizor>(role, c.uid)->runtime_getSpawnedObject(c.index), chicken);
        }
    }
}

// The calculation is called directly, without a spawn, so the results here are not wrapped to the
// picture's frame count.
TEST(EditorEnemySpawn, ChickenFramesByIndexTruncateAndStayIn32Bits) {
    LoggedEngine logged;
    LevelPictures pictures;
    struct Case {
        const char* name;
        int32_t subSkin, delta, batching, index;
        int32_t want;
    };
    // Division truncates toward zero: -1 / 2 is 0 and gives 2, while -2 / 2 is -1 and gives 1. In
    // the large case the full sum is 2147483647 * 65536, far outside 32 bits, and the result must
    // stop at the limit instead of wrapping. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"index -1 shares index 0's batch", 2, 1, 2, -1, 2},
        {"index 0", 2, 1, 2, 0, 2},
        {"index -2", 2, 1, 2, -2, 1},
        {"past the largest int", 2147483647, 2147483647, 1, 65535, 2147483647},
        {"below the smallest int", -2147483647, -2147483647, 1, 65535, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorEnemyRazizor chicken;
        chicken.subSkin = c.subSkin;
        chicken.subSkinDelta = c.delta;
        chicken.subSkinBatching = c.batching;
        EXPECT_EQ(chicken.bodyFrameFor(c.index), c.want);
    }
}

TEST(EditorEnemySpawn, ChickenStylesTakeOnlyNumbersInRangeAndThePreviewShowsTheFrame) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorEnemyRazizor chicken;
    PropertyContainer properties(L"", 0);
    chicken.addPropertiesTo(&properties);
    Property* torso = spawnPropertyNamed(properties, L"torsoStyle");
    ASSERT_NE(torso, nullptr);
    // The property writes straight into the chicken's field. A number outside the range leaves the
    // previous value in place rather than being clamped: 3 does not turn into 2, and -1 keeps the
    // 0 as well.
    torso->setValueString(L"3");
    EXPECT_EQ(chicken.torsoStyle, 0);
    torso->setValueString(L"-1");
    EXPECT_EQ(chicken.torsoStyle, 0);
    torso->setValueString(L"2");
    EXPECT_EQ(chicken.torsoStyle, 2);
    EXPECT_EQ(torso->getValueString(), L"2");

    // The preview: frame subSkin of the default body, kept for a frame past the picture.
    Skin* frame1 = pictures.add(L"razizorBodyZigzag:1");
    Skin* frame2 = pictures.add(L"razizorBodyZigzag:2");
    // Adding the pictures is not enough: the skin stays null until onEdited looks one up.
    EXPECT_EQ(chicken.pSkin, nullptr);
    chicken.subSkin = 2;
    // torsoStyle is still 2 from the checks above, yet the zigzag body is expected, so the preview
    // follows subSkin and not the torso style.
    chicken.onEdited();
    EXPECT_EQ(chicken.pSkin, frame2);
    // Only frames 1 and 2 were added, so this lookup finds nothing and the last good picture must
    // remain instead of a null.
    chicken.subSkin = 9;
    chicken.onEdited();
    EXPECT_EQ(chicken.pSkin, frame2);
    chicken.subSkin = 1;
    chicken.onEdited();
    EXPECT_EQ(chicken.pSkin, frame1);
}

TEST(EditorEnemySpawn, TheSubmarineIsMirroredOnlyInTheGame) {
    constexpr int32_t SUB = 105;
    EnemySpawnRig rig([](EnemyLevel& l) { l.add<EditorEnemySubmarine>(SUB)->bFlipHorizonal = true; });
    rig.spawn(SUB);
    for (NetRole* role : rig.roles()) {
        auto* submarine = rig.spawnedOn<Submarine>(role);
        ASSERT_NE(submarine, nullptr);
        // Each peer's submarine points to the editor object of that same peer, not to the
        // server's.
        EXPECT_EQ(submarine->pEditorObject.get(), rig.editorOn<EditorEnemySubmarine>(role, SUB));
        EXPECT_TRUE(submarine->isMirrored());
        // The editor's picture is the plain one.
        const auto* editor = rig.editorOn<EditorEnemySubmarine>(role, SUB);
        EXPECT_EQ(OQA->pResourceManager->getName(editor->pSkin), L"submarine:0");
        // A scale of 1 shows that the flag does not flip the editor object itself by a negative
        // width.
        EXPECT_EQ(editor->scale.x, 1.0f);
    }
}
