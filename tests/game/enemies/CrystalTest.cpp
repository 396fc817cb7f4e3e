// Crystals on a server and a client: a level crystal spawned through its
// editor crystal, its stages switching circles off from the tip, and the
// cave boss's minion sliding out, holding, withdrawing and going.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "IceRig.h"
#include "engine/audio/Sound.h"
#include "engine/core/object/OqaBasePointer.h"
#include "fx/SoundGroup.h"
#include "game/effects/CrystalDebrisEmitter.h"
#include "game/effects/CrystalDebrisPiece.h"
#include "game/enemies/Crystal.h"
#include "game/enemies/CrystalMinion.h"
#include "game/enemies/CrystalRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/ResourceLookup.h"
#include "game/level/ActivationHelper.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorLevel.h"

namespace {

// Runs a server and a client side by side and checks how crystals spawn, lose circles, throw
// splinters and leave. The level crystal tests spawn on the server through that peer's editor
// crystal, then step the rig so the client can build a twin, which is tied to its own editor
// crystal by the shared UID. Spawning and damage go inside onServer, and results are read from the
// server's object, its twin or both. Where an object may vanish during a step, its UID is saved
// first and looked up on the server afterwards.
constexpr int32_t CRYSTAL_UID = 40;

// Both peers hold a level with one editor crystal of the UID at the origin.
struct CrystalRig {
    IceRig ice;
    std::unique_ptr<EditorLevel> levels[2];

    CrystalRig() {
        // The stubs' "crystal" has the data set's seven frames, 16 units
        // wide: the minion's thrust length is 16.
        GameController* controllers[2] = {ice.rig.serverController(), ice.rig.clientController()};
        // Index 0 is the server and index 1 the client, here and in editorOn. Each peer gets its
        // own level object, so a test can change one side alone.
        for (int i = 0; i < 2; ++i) {
            levels[i] = std::make_unique<EditorLevel>();
            levels[i]->local_buildLevelStructure();
            auto* crystal = new EditorCrystal();
            crystal->editorObjectUID = CRYSTAL_UID;
            levels[i]->miscList->appendChild(crystal);
            controllers[i]->getSceneryLoader().setLevel(levels[i].get());
        }
    }
    // Members are destroyed in reverse order, so the levels go before the rig. Clearing the
    // scenery loaders first keeps the controllers from holding pointers to deleted levels while
    // the rig shuts down.
    ~CrystalRig() {
        ice.rig.serverController()->getSceneryLoader().setLevel(nullptr);
        ice.rig.clientController()->getSceneryLoader().setLevel(nullptr);
    }
    EditorCrystal* editorOn(int peer) const {
        return static_cast<EditorCrystal*>(EditorLevel::findObjectByUID(levels[peer]->miscList.get(), CRYSTAL_UID));
    }
    Crystal* spawn() {
        Crystal* made = nullptr;
        ice.rig.onServer([&] {
            int32_t index = 0;
            made = static_cast<Crystal*>(editorOn(0)->spawnInGameObject(&index));
            // Enters the crystal in the editor crystal's list of spawned objects, where
            // runtime_getSpawnedObject(0) finds it.
            editorOn(0)->getSpawnedObjectList()->addChild(made);
        });
        return made;
    }
};

// The flags come in list order, from the base at index 0 to the tip at index 6.
std::vector<bool> enabledCircles(const GameObject* object) {
    std::vector<bool> on;
    for (BasicLink* link = object->collisionCircles.firstChild; link; link = link->next)
        on.push_back(static_cast<CollisionCircle*>(link)->bEnabled);
    return on;
}

}  // namespace

TEST(Crystal, SpawnedThroughItsEditorCrystalOnBothPeers) {
    CrystalRig r;
    Crystal* crystal = r.spawn();
    ASSERT_NE(crystal, nullptr);
    r.ice.rig.step(2);
    EXPECT_EQ(crystal->editorObject.get(), r.editorOn(0));
    EXPECT_EQ(r.editorOn(0)->runtime_getSpawnedObject(0), crystal);
    auto* twin = r.ice.rig.twinOnClient(crystal);
    ASSERT_NE(twin, nullptr);
    // The twin must point at the client's own editor crystal, not at the server's object, although
    // both carry the same UID.
    EXPECT_EQ(twin->editorObject.get(), r.editorOn(1));
    EXPECT_EQ(crystal->classprop_numDamageStages, 7);
    EXPECT_EQ(crystal->hitPoints, 6000);
    EXPECT_EQ(crystal->points, 25000);
    EXPECT_EQ(crystal->pointsPerStage, 2500);
    EXPECT_EQ(enabledCircles(crystal), std::vector<bool>(7, true));
}

TEST(Crystal, StagesSwitchCirclesOffFromTheTip) {
    CrystalRig r;
    Crystal* crystal = r.spawn();
    ASSERT_NE(crystal, nullptr);
    r.ice.rig.step(1);
    struct Case {
        int32_t hitPoints;
        int32_t stage;
        int32_t circlesOn;
    };
    // 7 stages of 857 hit points.
    const Case cases[] = {{5144, 0, 7}, {5143, 1, 6}, {4286, 2, 5}, {1715, 5, 2}, {858, 6, 1}, {1, 6, 1}};
    // One crystal serves all cases, so the hit points must fall from case to case. They are set
    // directly and only the damage handler is called, which lets each case land on an exact
    // boundary.
    for (const Case& c : cases) {
        r.ice.rig.onServer([&] {
            crystal->hitPoints = c.hitPoints;
            crystal->local_onDamageTaken(nullptr, nullptr, false, crystal->position);
        });
        EXPECT_EQ(crystal->damageStage, c.stage) << c.hitPoints;
        std::vector<bool> expected(7, false);
        for (int32_t i = 0; i < c.circlesOn; ++i) expected[static_cast<size_t>(i)] = true;
        EXPECT_EQ(enabledCircles(crystal), expected) << c.hitPoints;
    }
}

TEST(Crystal, StaysUnseenThenGoesTheFirstTickOffScreen) {
    CrystalRig r;
    // Only the editor crystals move. The spawned crystal takes its place from them, so moving both
    // copies brings it into view or out of it on either peer.
    auto placeAt = [&](float x) {
        for (int peer = 0; peer < 2; ++peer) r.editorOn(peer)->position = Vector(x, 0.0f, 0.0f);
    };
    placeAt(100000.0f);
    Crystal* crystal = r.spawn();
    ASSERT_NE(crystal, nullptr);
    const int32_t uid = crystal->objectUID;
    // Ten ticks out of view must not remove it: leaving the screen counts only once bSeen is set.
    r.ice.rig.step(10);
    ASSERT_NE(r.ice.rig.server->lookupObject(uid), nullptr);
    EXPECT_FALSE(crystal->bSeen);
    placeAt(0.0f);
    r.ice.rig.step(1);
    EXPECT_TRUE(crystal->bSeen);
    EXPECT_FALSE(crystal->bDestroyRequested);
    placeAt(100000.0f);
    r.ice.rig.step(1);
    // The lookup comes first so that the crystal's pointer is read only while the server still
    // knows the object.
    EXPECT_TRUE(r.ice.rig.server->lookupObject(uid) == nullptr || crystal->bDestroyRequested);
}

TEST(Crystal, DisappearMark) {
    struct Case {
        float activationLength;
        float railDistance;
        bool bDisabled;
        bool bGoes;
    };
    const Case cases[] = {
        {0.0f, 5000.0f, false, false},   // a mark of 0 never removes
        {100.0f, 100.0f, false, false},  // not yet past it
        {100.0f, 101.0f, false, true},
        {100.0f, 5000.0f, true, false},  // a disabled mark is never reached
    };
    for (const Case& c : cases) {
        CrystalRig r;
        auto* mark = new ActivationHelper();
        mark->activationLength = c.activationLength;
        mark->bDisabled = c.bDisabled;
        // The mark and the rail distance are set on the server alone, so the removal tested here
        // is the server's decision.
        r.levels[0]->miscList->appendChild(mark);
        r.editorOn(0)->disappearRail.set(mark);
        r.ice.rig.serverController()->getCameraRail().distance = c.railDistance;
        Crystal* crystal = r.spawn();
        ASSERT_NE(crystal, nullptr);
        const int32_t uid = crystal->objectUID;
        r.ice.rig.step(2);
        const bool bGone = r.ice.rig.server->lookupObject(uid) == nullptr;
        EXPECT_EQ(bGone, c.bGoes) << c.activationLength << " " << c.railDistance;
    }
}

TEST(Crystal, MissingEditorUIDFromAHostIsMalformed) {
    CrystalRig r;
    // Emptied before the spawn, so the client receives a crystal whose UID 40 matches nothing in
    // its level.
    r.levels[1]->miscList->deleteChildren();
    Crystal* crystal = r.spawn();
    ASSERT_NE(crystal, nullptr);
    r.ice.rig.step(3);
    EXPECT_EQ(r.ice.rig.client->exitReason, NetRole::EXIT_MALFORMED);
    EXPECT_NE(r.ice.rig.readLog().find("a crystal's editor UID is not in the level"), std::string::npos);
    // The host goes on.
    EXPECT_NE(r.ice.rig.server->lookupObject(crystal->objectUID), nullptr);
}

TEST(CrystalMinion, SlidesOutHoldsWithdrawsAndGoes) {
    CrystalRig r;
    CrystalMinion* minion = nullptr;
    const Vector anchor(100.0f, 50.0f, 0.0f);
    r.ice.rig.onServer([&] {
        minion = createInOrder<CrystalMinion>(
            new CrystalMinion(), r.ice.serverLayer(LAYER_ENEMIES),
            [&](CrystalMinion* m) { m->construct(0xFF112233u, anchor, 0.0f, 1.0f, 0.5, 1.0, 1.0, 1.0); });
    });
    ASSERT_NE(minion, nullptr);
    EXPECT_EQ(minion->thrustLength, 16.0f);
    // The red and blue bytes change places on the way to the visual: 0xFF112233 becomes
    // 0xFF332211, with alpha kept.
    EXPECT_EQ(minion->crystalVisual.color, 0xFF332211u);
    EXPECT_FALSE(minion->bCountedInStatistics);
    // Before its delay ends it keeps the enemy's parking place.
    r.ice.rig.step(4);
    EXPECT_EQ(minion->position.y, -4096.0f);
    // Out exactly at the anchor, back exactly one length behind, then gone.
    const int32_t uid = minion->objectUID;
    float maxX = -1e9f, minX = 1e9f;
    bool bHeld = false, bGone = false;
    // The 200 frames are only a limit. A minion that never goes leaves bGone false, and the check
    // after the loop fails.
    for (int i = 0; i < 200 && !bGone; ++i) {
        r.ice.rig.step(1);
        // This must come before any read of the minion, since the step just taken may have removed
        // it.
        if (!r.ice.rig.server->lookupObject(uid)) {
            bGone = true;
            if (auto* twin = GameRig::twin<CrystalMinion>(r.ice.rig.client, uid))
                minX = std::min(minX, twin->position.x);
            break;
        }
        if (minion->state == CrystalMinion::STATE_HOLD) {
            bHeld = true;
            EXPECT_EQ(minion->position.x, anchor.x);
            EXPECT_EQ(minion->position.y, anchor.y);
        }
        // Earlier states are left out, so the parking place cannot enter the maximum. An overshoot
        // of even one frame would make maxX differ from the anchor's 100.
        if (minion->state >= CrystalMinion::STATE_THRUST) maxX = std::max(maxX, minion->position.x);
        // The server's minion goes in the frame it arrives; the client's
        // twin shows where it ended until the removal reaches it.
        if (auto* twin = GameRig::twin<CrystalMinion>(r.ice.rig.client, uid);
            twin && twin->state >= CrystalMinion::STATE_HOLD)
            minX = std::min(minX, twin->position.x);
    }
    EXPECT_TRUE(bHeld);
    EXPECT_TRUE(bGone);
    EXPECT_EQ(maxX, anchor.x);
    EXPECT_EQ(minX, anchor.x - 16.0f);
}

// Here damage goes through takeDamage with a shooter, and sounds and splinters are observed,
// unlike the stage test, which calls the damage handler directly.
TEST(Crystal, StageSplintersFlyFromTheCircleThatGoesAndHitsInAStageStillSound) {
    CrystalRig r;
    Crystal* crystal = r.spawn();
    ASSERT_NE(crystal, nullptr);
    r.ice.rig.step(2);
    Crystal* twin = r.ice.rig.twinOnClient(crystal);
    ASSERT_NE(twin, nullptr);
    GameObject* shot = r.ice.shooter();
    SoundGroup* impacts = findSoundGroupResource(L"impactCrystals");
    ASSERT_NE(impacts, nullptr);
    // Adds up the starts of every sound in the group, so the count holds whichever of them an
    // impact plays.
    auto impactPlays = [&] {
        int n = 0;
        for (BasicLink* l = impacts->sounds.firstChild; l; l = l->next)
            n += r.ice.rig.soundStarts(static_cast<Sound*>(static_cast<OqaBasePointer*>(l)->pObject.get()));
        return n;
    };
    // Splinters are children of an emitter, which itself sits in the client's front effects layer,
    // hence the two nested walks. The casts pass over other effects.
    auto splinters = [&] {
        std::vector<CrystalDebrisPiece*> pieces;
        OqaBase* layer = r.ice.rig.clientController()->getLayer(LAYER_EFFECTS_FRONT);
        for (BasicLink* l = layer->firstChild; l; l = l->next)
            if (auto* emitter = dynamic_cast<CrystalDebrisEmitter*>(static_cast<OqaBase*>(l)))
                for (BasicLink* p = emitter->firstChild; p; p = p->next)
                    if (auto* piece = dynamic_cast<CrystalDebrisPiece*>(static_cast<OqaBase*>(p)))
                        pieces.push_back(piece);
        return pieces;
    };
    // A hit inside stage 0 sounds but throws nothing.
    r.ice.rig.onServer([&] { crystal->takeDamage(nullptr, shot, 10, 0x40, false, nullptr, crystal->position); });
    // The hit left 5990 points, well above the 5143 where stage 1 begins.
    r.ice.rig.step(1);
    EXPECT_EQ(twin->damageStage, 0);
    EXPECT_EQ(impactPlays(), 1);
    EXPECT_TRUE(splinters().empty());
    // Past the group's tenth of a second between plays.
    r.ice.rig.step(10);
    // Down to 5143: stage 1, circle 6 (the tip) off, splinters from it.
    r.ice.rig.onServer(
        [&] { crystal->takeDamage(nullptr, shot, 6000 - 10 - 5143, 0x40, false, nullptr, crystal->position); });
    // The second hit deals 847, which takes 5990 to exactly 5143.
    r.ice.rig.step(1);
    EXPECT_EQ(twin->damageStage, 1);
    EXPECT_EQ(impactPlays(), 2);
    const std::vector<CrystalDebrisPiece*> pieces = splinters();
    // Without this check an empty list would let the distance loop below pass without testing
    // anything.
    ASSERT_FALSE(pieces.empty());
    // The twin's transform is used because the pieces live on the client.
    const Vector tip = twin->local2world(CrystalBase::circleOffset(6));
    for (CrystalDebrisPiece* piece : pieces) {
        const Vector d = piece->flightPosition - tip;
        // After a single frame the pieces are still near their start, so a distance under 15 in
        // the plane ties them to the tip's circle.
        EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y), 15.0f);
    }
}
