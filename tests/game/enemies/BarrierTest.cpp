// The barriers in a local game: what each class is made with on both peers,
// how damage types and the cap reach them, the damage display's stages and
// colours, the bent picture and its circles, the sphere's stage effects and
// the anchor rule.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BarrierRig.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/gfx/Texture.h"
#include "fx/BendingQuad.h"
#include "game/enemies/BarrierParts.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/framework/ResourceLookup.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/DropKind.h"
#include "game/waves/Wave.h"

namespace {

// Gathers the circles in the order of the owner's list, leaving out links that asLiveCircle
// answers with null. The tests compare circles by index, so this order has to match the order of
// their tables.
std::vector<CollisionCircle*> circlesOf(GameObject* owner) {
    std::vector<CollisionCircle*> found;
    for (BasicLink* link = owner->collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* c = GameObject::asLiveCircle(link)) found.push_back(c);
    return found;
}

// Made by class name with the rig's defaults.
using Maker = std::function<EnemyDamageStage*(BarrierRig&, float factor, float scale)>;
// Wraps the rig's templated make in one std::function type that returns the base class, so
// barriers of six different classes can stand in a single table. The null first argument means no
// anchor.
template <class T>
Maker maker() {
    return [](BarrierRig& b, float factor, float scale) -> EnemyDamageStage* {
        return b.make<T>(nullptr, factor, scale);
    };
}

// Damage is dealt on the server's copy alone; the client's twin learns of it through later steps,
// so callers step the rig before they compare the two. No shooter is passed, and bCapped decides
// whether maxDamagePerHit limits the amount.
void hitOnServer(GameRig& rig, Enemy* e, int32_t amount, int32_t type = 0, bool bCapped = false) {
    rig.onServer([&] { e->takeDamage(nullptr, nullptr, amount, type, bCapped, nullptr, e->position); });
}

}  // namespace

// Checks the values a fresh barrier carries on the server and on the client's twin. Any setting
// that reached just one peer would show up as a mismatch in the twin's pass of the inner loop.
TEST(Barrier, KindsOnBothPeers) {
    struct Circle {
        float x, y, r;
    };
    struct Case {
        const char* name;
        Maker make;
        // Hit points expected on planet 0 and on planet 11. In every row the second is 1100
        // higher, so 500 becomes 1600 and 6000 becomes 7100, whatever the class starts with.
        int32_t hitPoints0, hitPoints11, points;
        float atomChance;
        bool bKey;
        int32_t resistant, vulnerable;
        std::vector<Circle> circles;
    };
    const Case cases[] = {
        {"A1", maker<Barrier5A1>(), 500, 1600, 10000, 1.0f / 90, true, 0x80, 0x10, {{0, 2, 12}, {-22, 0, 12}, {22, 0, 12}}},
        {"A2", maker<Barrier5A2>(), 1000, 2100, 12000, 1.0f / 80, true, 0x80, 0x10, {{0, 2, 16}, {-22, 0, 12}, {22, 0, 12}}},
        {"A3", maker<Barrier5A3>(), 2000, 3100, 15000, 1.0f / 70, true, 0x80, 0x10, {{0, 2, 16}, {-22, 0, 12}, {22, 0, 12}}},
        {"B1", maker<Barrier5B1>(), 1000, 2100, 10000, 1.0f / 60, true, 0x80, 0x10, {{0, 0, 12}, {-22, 0, 12}, {22, 0, 12}}},
        {"B2", maker<Barrier5B2>(), 2000, 3100, 12000, 1.0f / 50, true, 0x80, 0x10, {{0, 0, 20}, {-22, 0, 16}, {22, 0, 16}}},
        {"sphere", maker<BarrierSphere>(), 6000, 7100, 25000, 0.5f, false, 0, 0, {{0, -4, 22}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t planet : {0, 11}) {
            SCOPED_TRACE(planet);
            BarrierRig b;
            // The planet has to be set before the barrier is made, because the hit points checked
            // below already include it.
            b.setPlanet(planet);
            EnemyDamageStage* e = c.make(b, 1.0f, 1.0f);
            b.rig.step(3);
            // The twin does not exist until the steps above have carried the creation to the
            // client.
            EnemyDamageStage* twin = b.rig.twinOnClient(e);
            ASSERT_NE(twin, nullptr);
            for (EnemyDamageStage* copy : {e, twin}) {
                EXPECT_EQ(copy->hitPoints, planet == 0 ? c.hitPoints0 : c.hitPoints11);
                EXPECT_EQ(copy->maxHitPoints, copy->hitPoints);
                EXPECT_EQ(copy->points, c.points);
                // An exact comparison on purpose: 1/90 has no exact half-precision form, so a
                // chance rounded that way on one peer would fail here.
                EXPECT_EQ(copy->carriedProbability[DROP_ATOM], c.atomChance);
                EXPECT_EQ(copy->carriedCount[DROP_ATOM], 1);
                EXPECT_EQ(copy->bMayCarryKey, c.bKey);
                EXPECT_EQ(copy->keyGlowSize, 150.0f);
                EXPECT_EQ(copy->maxDamagePerHit, 500);
                EXPECT_FALSE(copy->bCountedInStatistics);
                EXPECT_TRUE(copy->bBlocksWaveEnd);
                EXPECT_EQ(copy->pointsPerStage, 0);
                EXPECT_EQ(copy->resistantMask, c.resistant);
                EXPECT_EQ(copy->vulnerableMask, c.vulnerable);
                const std::vector<CollisionCircle*> circles = circlesOf(copy);
                // Stops the test on a wrong count, since the loop below indexes the expected table
                // with the same i.
                ASSERT_EQ(circles.size(), c.circles.size());
                for (size_t i = 0; i < circles.size(); ++i) {
                    // Offsets and radii are compared in the barrier's own unscaled space; their
                    // scaled places in the world are the next test's subject.
                    EXPECT_EQ(circles[i]->offset, Vector(c.circles[i].x, c.circles[i].y));
                    EXPECT_EQ(circles[i]->radius, c.circles[i].r);
                }
            }
            EXPECT_TRUE(b.rig.inLockStep());
        }
    }
}

// The scale must reach both the distance of a circle from the middle and its radius. At 0.75 the
// B2 offsets of 22 become 16.5, and the radii 20 and 16 become 15 and 12.
TEST(Barrier, ScaledB2CirclesInTheWorld) {
    BarrierRig b;
    Barrier5B2* e = b.make<Barrier5B2>(nullptr, 1.0f, 0.75f, 0.0f, 0.0f, Vector(0.0f, 100.0f));
    b.rig.step(3);
    Barrier5B2* twin = b.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    for (Barrier5B2* copy : {e, twin}) {
        const std::vector<CollisionCircle*> circles = circlesOf(copy);
        // The expected table has three rows, so the count is settled before indexing.
        ASSERT_EQ(circles.size(), 3u);
        // Facing down the screen (-pi/2) plus pi/2: the bar lies along x.
        const float expected[3][3] = {{0.0f, 100.0f, 15.0f}, {-16.5f, 100.0f, 12.0f}, {16.5f, 100.0f, 12.0f}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(circles[i]->worldPosition.x, expected[i][0], 1e-3f) << i;
            EXPECT_NEAR(circles[i]->worldPosition.y, expected[i][1], 1e-3f) << i;
            EXPECT_FLOAT_EQ(circles[i]->worldRadius, expected[i][2]) << i;
        }
    }
}

TEST(Barrier, HalfPrecisionFactorGivesEqualHitPoints) {
    BarrierRig b;
    // 0.3 travels as 0.2998: 500 x 0.2998 is 149 on every peer.
    Barrier5A1* e = b.make<Barrier5A1>(nullptr, 0.3f);
    b.rig.step(3);
    Barrier5A1* twin = b.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(e->hitPoints, 149);
    EXPECT_EQ(twin->hitPoints, 149);
    EXPECT_EQ(e->maxHitPoints, 149);
}

// A type in resistantMask lowers the damage to 85 percent, one in vulnerableMask raises it to 125
// percent, and other types pass unchanged. The sphere has both masks at 0, so the same two types
// do their plain 100. The cap of 500 applies when the hit asks for it.
TEST(Barrier, DamageTypesAndTheCap) {
    struct Case {
        const char* name;
        bool bSphere;
        int32_t amount, type;
        bool bCapped;
        int32_t taken;
    };
    const Case cases[] = {
        {"corn on a segment", false, 100, 0x80, false, 85},
        {"crazy beam on a segment", false, 100, 0x10, false, 125},
        {"a plain shot on a segment", false, 100, 0x40, false, 100},
        {"corn on the sphere", true, 100, 0x80, false, 100},
        {"crazy beam on the sphere", true, 100, 0x10, false, 100},
        {"a capped 900 on the sphere", true, 900, 0, true, 500},
        {"an uncapped 900 on the sphere", true, 900, 0, false, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarrierRig b;
        // The two branches have unrelated pointer types as far as the conditional operator is
        // concerned, so both are cast to the common base.
        EnemyDamageStage* e = c.bSphere ? static_cast<EnemyDamageStage*>(b.make<BarrierSphere>())
                                        : static_cast<EnemyDamageStage*>(b.make<Barrier5A3>());
        b.rig.step(3);
        // Taken as a difference, so the case does not depend on the hit points the class starts
        // with. Both kinds have more than the largest hit here and survive to be read.
        const int32_t before = e->hitPoints;
        hitOnServer(b.rig, e, c.amount, c.type, c.bCapped);
        b.rig.step(2);
        EXPECT_EQ(before - e->hitPoints, c.taken);
        EXPECT_EQ(b.rig.twinOnClient(e)->hitPoints, e->hitPoints);
    }
}

// Colours hold red in the lowest byte. The expected run goes from green through yellow to red by
// stage / (stages - 1): at 1 of 4 that is a third, so green stays full and red is two thirds of
// 255, 170 or 0xAA. Stage 1 of 3 lies halfway, with both full.
TEST(Barrier, LedColours) {
    struct Case {
        int32_t stage, stages;
        uint32_t colour;
    };
    // A display with a single stage has stages - 1 equal to 0; the expected answer there is green.
    const Case cases[] = {
        {0, 4, 0xFF00FF00u}, {1, 4, 0xFF00FFAAu}, {2, 4, 0xFF00AAFFu}, {3, 4, 0xFF0000FFu},
        {0, 1, 0xFF00FF00u}, {1, 3, 0xFF00FFFFu}, {2, 3, 0xFF0000FFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(barrier::ledColour(c.stage, c.stages), c.colour) << c.stage << " of " << c.stages;
}

// Walks both sides of the stage limits. The hits add up: 500 falls to 376, still stage 0, then 375
// begins stage 1, 251 keeps it, 250 begins stage 2 and 125 begins stage 3. Reaching a limit
// exactly is enough to change the stage.
TEST(Barrier, LedDisplayStepsThroughItsFrames) {
    struct Step {
        // Taken off what the steps before have left, so the order of the rows matters.
        int32_t damage;
        int32_t stage;
        uint32_t colour;
    };
    // 500 hit points in four stages: 375, 250 and 125 begin the next.
    const Step steps[] = {
        {124, 0, 0xFF00FF00u}, {1, 1, 0xFF00FFAAu}, {124, 1, 0xFF00FFAAu},
        {1, 2, 0xFF00AAFFu},   {125, 3, 0xFF0000FFu},
    };
    // The rig's argument sets the number of display frames, and the barrier's stage count follows
    // it, as the assertion on classprop_numDamageStages confirms.
    BarrierRig b(4);
    Barrier5A1* e = b.make<Barrier5A1>();
    b.rig.step(3);
    Barrier5A1* twin = b.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    ASSERT_EQ(e->classprop_numDamageStages, 4);
    for (const Step& s : steps) {
        hitOnServer(b.rig, e, s.damage);
        b.rig.step(1);
        SCOPED_TRACE(e->hitPoints);
        for (Barrier5A1* copy : {e, twin}) {
            EXPECT_EQ(copy->damageStage, s.stage);
            EXPECT_EQ(copy->ledDisplay.color, s.colour);
            // The stage is also the index into the frames, so the frame list needs an entry for
            // each stage the class counts.
            EXPECT_EQ(copy->ledDisplay.pSkin, copy->pLedFrames->skins[static_cast<size_t>(s.stage)]);
            // The body keeps its one picture.
            EXPECT_EQ(copy->pSkin, copy->pBodySkin);
        }
    }
    // The display rides on the client's barrier at 0.75 of its size.
    EXPECT_EQ(twin->ledDisplay.position, twin->position);
    EXPECT_FLOAT_EQ(twin->ledDisplay.scale.x, 0.75f);
}

// With one frame there is one stage, so even 900 of the 1000 hit points gone leaves stage 0 and
// its green. The hit is uncapped, otherwise 500 would be the most it took.
TEST(Barrier, OneFrameDisplayStaysGreen) {
    BarrierRig b(1);
    Barrier5A2* e = b.make<Barrier5A2>();
    b.rig.step(3);
    EXPECT_EQ(e->classprop_numDamageStages, 1);
    hitOnServer(b.rig, e, 900);
    b.rig.step(2);
    for (Barrier5A2* copy : {e, b.rig.twinOnClient(e)}) {
        EXPECT_EQ(copy->damageStage, 0);
        EXPECT_EQ(copy->ledDisplay.color, 0xFF00FF00u);
    }
}

// A straight barrier shares the class's body picture, while a bent one gets a BendingQuad of its
// own. Both peers have to build the same shape, since the collision circles follow the bend.
TEST(Barrier, BendMakesOneCopyAlongTheArc) {
    struct Case {
        const char* name;
        float bend;
    };
    const Case cases[] = {{"straight", 0.0f}, {"a quarter of pi", QUARTER_PI}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarrierRig b;
        // A value other than zero, so a rotation that left the offset out would be caught in both
        // cases.
        const float offset = 0.25f;
        Barrier5A1* e = b.make<Barrier5A1>(nullptr, 1.0f, 1.0f, c.bend, offset);
        b.rig.step(3);
        Barrier5A1* twin = b.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        for (Barrier5A1* copy : {e, twin}) {
            const float facing = copy->navigator->getFacing();
            // Half the bend is taken back so the arc sits evenly about its direction. With a
            // facing of -pi/2, an offset of 0.25 and a bend of pi/4 the rotation is 0.25 - 0.3927,
            // about -0.1427.
            EXPECT_NEAR(copy->rotation.z, facing + HALF_PI + offset - c.bend / 2.0f, 1e-3f);
            if (c.bend == 0.0f) {
                EXPECT_EQ(copy->pSkin, copy->pBodySkin);
                EXPECT_FALSE(copy->bOwnsSkin);
                // Skips the arc checks for this copy; the straight case leaves the outer loop's
                // pass further down as well.
                continue;
            }
            auto* bent = dynamic_cast<BendingQuad*>(copy->pSkin);
            ASSERT_NE(bent, nullptr);
            EXPECT_TRUE(copy->bOwnsSkin);
            EXPECT_EQ(bent->stripPairs, 8);
            EXPECT_NEAR(bent->bendAngle, QUARTER_PI, 1e-3f);
            // The three circles lie on the arc: each at its own bent place.
            for (CollisionCircle* circle : circlesOf(copy)) {
                const Vector expected = copy->local2world(circle->offset);
                EXPECT_EQ(circle->worldPosition, expected);
                // Where the circle would lie if the picture were not bent: the plain transform,
                // measured from the picture's origin. The outer circles must differ from it by
                // more than half a unit, which proves that local2world really used the bend. The
                // middle one at x 0 is not held to that.
                const Vector straight = transformPoint(circle->offset - copy->pSkin->origin, copy->Xform);
                if (circle->offset.x != 0.0f) {
                    EXPECT_GT(std::fabs(expected.x - straight.x) + std::fabs(expected.y - straight.y), 0.5f);
                }
            }
        }
        if (c.bend == 0.0f) continue;
        // A new stage re-textures the same copy.
        Skin* before = twin->pSkin;
        hitOnServer(b.rig, e, 200);
        b.rig.step(2);
        EXPECT_EQ(twin->damageStage, 1);
        EXPECT_EQ(twin->pSkin, before);
    }
}

// The clang belongs to a change of stage, not to a hit. 2001 leaves 3999 and 2000 more leaves
// 1999, two changes; a further 1000 stays in the last stage and is silent. A hit of 4001 jumps
// from stage 0 to 2 and sounds once, and a killing hit adds none.
TEST(Barrier, SphereStageEffectsAtMostTwice) {
    struct Case {
        const char* name;
        // Dealt one after another with a step between them. A hit that kills has to be the last in
        // its row, because the loop goes on using the same pointer.
        std::vector<int32_t> hits;
        int clangs;
    };
    // 6000 hit points in three stages: 4000 and 2000 begin the next.
    const Case cases[] = {
        {"one stage at a time", {2001, 2000, 1000}, 2},
        {"across two stages at once", {4001}, 1},
        {"the killing hit", {6000}, 0},
        {"two stages, then the kill", {2001, 2000, 1999}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarrierRig b;
        BarrierSphere* e = b.make<BarrierSphere>();
        b.rig.step(3);
        Sound* clang = findSoundResource(L"impactMetal1");
        // Starts are counted from here, so sounds played while the barrier was being made do not
        // matter.
        const int before = b.rig.soundStarts(clang);
        for (int32_t hit : c.hits) {
            hitOnServer(b.rig, e, hit);
            b.rig.step(1);
        }
        EXPECT_EQ(b.rig.soundStarts(clang) - before, c.clangs);
    }
}

// Frames are read before each hit: at 6000, 4000 and 2000 hit points for stages 0, 1 and 2. The
// hit of the last pass brings the sphere to 0, so neither copy may be read after the loop.
TEST(Barrier, SphereFramesFollowTheStage) {
    BarrierRig b;
    BarrierSphere* e = b.make<BarrierSphere>();
    b.rig.step(3);
    BarrierSphere* twin = b.rig.twinOnClient(e);
    for (int32_t stage : {0, 1, 2}) {
        for (BarrierSphere* copy : {e, twin}) EXPECT_EQ(copy->pSkin, copy->pFrames->skins[static_cast<size_t>(stage)]);
        hitOnServer(b.rig, e, 2000);
        b.rig.step(1);
    }
}

// The same enemy is removed in both cases, so the difference comes from the anchor link alone: the
// anchored barrier goes on both peers with one vanish sound, and the other stays.
TEST(Barrier, AnchorGoneMakesItVanish) {
    struct Case {
        const char* name;
        bool bAnchored;
    };
    const Case cases[] = {{"anchored", true}, {"without an anchor", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarrierRig b;
        ProbeEnemy* anchorEnemy = makeEnemyOnServer<ProbeEnemy>(b.rig, b.serverLayer(LAYER_ENEMIES), 100);
        // Lets the client have its copy of the anchor before a barrier that refers to it arrives.
        b.rig.step(2);
        Barrier5A3* e = b.make<Barrier5A3>(c.bAnchored ? anchorEnemy : nullptr);
        b.rig.step(3);
        // The id outlives the object. Once the anchor is gone the pointers may no longer be
        // followed, so the lookups below go by this number.
        const int32_t uid = e->objectUID;
        Barrier5A3* twin = b.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->bAnchored, c.bAnchored);
        EXPECT_EQ(twin->anchor.get() != nullptr, c.bAnchored);
        Sound* vanish = findSoundResource(L"vanish");
        const int vanishesBefore = b.rig.soundStarts(vanish);
        b.rig.onServer([&] { anchorEnemy->requestDelete(); });
        b.rig.step(4);
        // Compares two truths: the lookup has to come back null exactly when the barrier had an
        // anchor.
        EXPECT_EQ(b.rig.server->lookupObject(uid) == nullptr, c.bAnchored);
        EXPECT_EQ(b.rig.client->lookupObject(uid) == nullptr, c.bAnchored);
        EXPECT_EQ(b.rig.soundStarts(vanish) - vanishesBefore, c.bAnchored ? 1 : 0);
        EXPECT_TRUE(b.rig.inLockStep());
    }
}

// Both cases end with the barrier gone from both peers, so what sets them apart is the way it
// went: score, collectibles and the wave's bCleanSweepLost flag are checked on each side.
TEST(Barrier, VanishSpoilsTheCleanSweepWithoutPointsOrDrops) {
    // Against it, the same barrier shot dead scores and drops its atom.
    struct Case {
        const char* name;
        bool bVanish;
        int32_t points;
        int drops;
        bool bSweepLost;
    };
    const Case cases[] = {{"vanished", true, 0, 0, true}, {"shot dead", false, 10000, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarrierRig b;
        // Past the wave's first 5 s: no early-kill bonus.
        for (GameController* gc : {b.rig.serverController(), b.rig.clientController()})
            gc->getAwards().waveStats.playTime = 10.0;
        Wave* wave = nullptr;
        b.rig.onServer([&] { wave = createInOrder(new Wave(), nullptr, [](Wave*) {}); });
        b.rig.step(2);
        // Each peer has its own copy of the wave, and each controller must be given the one that
        // lives on its side.
        Wave* waves[2] = {wave, b.rig.twinOnClient(wave)};
        ASSERT_NE(waves[1], nullptr);
        b.rig.serverController()->setCurrentWave(waves[0]);
        b.rig.clientController()->setCurrentWave(waves[1]);
        auto* root = dynamic_cast<MyRootObject*>(b.rig.server->root);
        ASSERT_NE(root, nullptr);
        auto* player = static_cast<PlayerInfo*>(root->playerInfoList->firstChild);
        ASSERT_NE(player, nullptr);
        GameObject* shooter = nullptr;
        // Points go to the player who owns the shooter, so a bare object is made and handed to the
        // player. Without an owner the kill would have nobody to credit.
        b.rig.onServer([&] {
            shooter = createInOrder(new GameObject(), b.rig.serverController(), [](GameObject*) {});
            GameObjectSetPlayerOwnerRPC::send(shooter, player);
        });
        ProbeEnemy* anchorEnemy = makeEnemyOnServer<ProbeEnemy>(b.rig, b.serverLayer(LAYER_ENEMIES), 100);
        b.rig.step(2);
        Barrier5A1* e = b.make<Barrier5A1>(anchorEnemy);
        // Raises the atom's chance from 1 in 90 to certain, so the shot case must drop one, and a
        // missing drop in the vanish case cannot be put down to luck.
        b.rig.onServer([&] { e->setCarried(DROP_ATOM, 1, 1.0f); });
        b.rig.step(3);
        const int32_t uid = e->objectUID;
        const int32_t scoreBefore = player->score;
        if (c.bVanish)
            b.rig.onServer([&] { anchorEnemy->requestDelete(); });
        else
            b.rig.onServer([&] { e->takeDamage(nullptr, shooter, 500, 0, false, nullptr, e->position); });
        b.rig.step(4);
        EXPECT_EQ(b.rig.server->lookupObject(uid), nullptr);
        EXPECT_EQ(b.rig.client->lookupObject(uid), nullptr);
        EXPECT_EQ(player->score - scoreBefore, c.points);
        EXPECT_EQ(b.rig.twinOnClient(player)->score, player->score);
        for (GameController* gc : {b.rig.serverController(), b.rig.clientController()}) {
            // Counts whatever lies in the collectibles layer of this peer, so a drop that was made
            // on one side only would be noticed.
            int drops = 0;
            for (BasicLink* link = gc->getLayer(LAYER_COLLECTIBLES)->firstChild; link; link = link->next) ++drops;
            EXPECT_EQ(drops, c.drops);
        }
        EXPECT_EQ(waves[0]->bCleanSweepLost, c.bSweepLost);
        EXPECT_EQ(waves[1]->bCleanSweepLost, c.bSweepLost);
        EXPECT_TRUE(b.rig.inLockStep());
        // The controllers let go of the waves before the rig, which is local to this pass, is torn
        // down.
        b.rig.serverController()->setCurrentWave(nullptr);
        b.rig.clientController()->setCurrentWave(nullptr);
    }
}

// The hit lands before the new client joins, so it never sees the change of stage happen and has
// to get the result from the state sent on joining. 1000 - 600 leaves 400, past the limits at 750
// and 500, which is stage 2 of 4.
TEST(Barrier, LateJoinerGetsStageAnchorBendAndOffset) {
    BarrierRig b;
    ProbeEnemy* anchorEnemy = makeEnemyOnServer<ProbeEnemy>(b.rig, b.serverLayer(LAYER_ENEMIES), 100);
    b.rig.step(2);
    Barrier5A2* e = b.make<Barrier5A2>(anchorEnemy, 1.0f, 1.0f, QUARTER_PI, -HALF_PI);
    b.rig.step(3);
    hitOnServer(b.rig, e, 600);
    b.rig.step(2);
    GameClient* late = b.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    // Looks the barrier up in the late client by id; twinOnClient would answer for the rig's first
    // client.
    auto* joined = GameRig::twin<Barrier5A2>(late, e->objectUID);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->damageStage, 2);
    EXPECT_EQ(joined->ledDisplay.color, 0xFF00AAFFu);
    // The link must lead to the late client's own copy of the anchor, found by the same id.
    EXPECT_EQ(joined->anchor.get(), GameRig::twin<Enemy>(late, anchorEnemy->objectUID));
    EXPECT_TRUE(joined->bAnchored);
    EXPECT_NEAR(joined->bendAngle, QUARTER_PI, 1e-3f);
    EXPECT_NEAR(joined->angleOffset, -HALF_PI, 1e-3f);
    EXPECT_NE(dynamic_cast<BendingQuad*>(joined->pSkin), nullptr);
}
