// The astronaut, the sphere ship and the safe as every peer makes them: hit
// points by planet, points, stages, the cap per hit, damage masks, autofire,
// key glow, circles and drops; and how damage types and the cap reach them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ArmouredRig.h"
#include "game/collectibles/CollectibleFood.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Safebox.h"
#include "game/enemies/SphereShip5.h"
#include "game/framework/CollisionCircle.h"
#include "game/vocabulary/DropKind.h"
#include "platform/ProgramRandom.h"

namespace {

// Follows the owner's intrusive list in link order and skips each link for which asLiveCircle
// gives null, so index i of the result can be compared with circle i of a table row. The pointers
// are borrowed: the circles stay in the owner's list.
std::vector<CollisionCircle*> armouredCirclesOf(GameObject* owner) {
    std::vector<CollisionCircle*> found;
    for (BasicLink* link = owner->collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* c = GameObject::asLiveCircle(link)) found.push_back(c);
    return found;
}

using ArmouredMaker = std::function<EnemyDamageStage*(ArmouredRig&)>;
// Hides the enemy's type behind one function type, so that rows for different classes fit in one
// table. The rig is a parameter because each case builds its own, and the spelled-out return type
// turns the T pointer into the base pointer the table needs.
template <class T>
ArmouredMaker armouredMaker() {
    return [](ArmouredRig& a) -> EnemyDamageStage* { return a.make<T>(); };
}

// Food items of kind 16 (food type 0) in a peer's pick-up layer.
int kindSixteenFoods(OqaBase* layer) {
    int n = 0;
    // The list holds plain links, so each is first cast to OqaBase and then tested by
    // dynamic_cast; other pick-ups give null and are not counted.
    for (BasicLink* link = layer->firstChild; link; link = link->next)
        if (auto* food = dynamic_cast<CollectibleFood*>(static_cast<OqaBase*>(link)); food && food->foodKind == 0) ++n;
    return n;
}

}  // namespace

TEST(ArmouredKinds, MadeAlikeOnBothPeers) {
    struct Circle {
        float x, y, r;
    };
    struct Drop {
        int kind;
        int32_t count;
        float probability;
    };
    // One row holds all that both copies must show. hitPoints0 and hitPoints11 are the values at
    // planets 0 and 11, and drops lists just the kinds with a chance above zero. A cap of -1
    // leaves a hit whole, as the 4000 on the safe in the next test shows.
    struct Case {
        const char* name;
        ArmouredMaker make;
        int32_t hitPoints0, hitPoints11, points, stages, cap, resistant, vulnerable;
        bool bKey;
        float keyGlow;
        int32_t burst;
        double minFire, maxFire, burstSeparation;
        std::vector<Circle> circles;
        std::vector<Drop> drops;
    };
    // The safe in a data set whose "safebox" has four frames.
    const Case cases[] = {
        {"astronaut", armouredMaker<Astronaut>(), 2000, 4750, 20000, 5, 1000, 0x80, 0, true, 300.0f, 3, 1.0, 5.0, 0.25,
         {{0, -10, 25}, {0, 28, 16}},
         {{0, 1, 0.1f}, {1, 1, 0.1f}, {8, 1, 0.025f}, {9, 1, 1.0f / 30.0f}, {10, 1, 0.05f}, {15, 1, 0.1f},
          {16, 5, 1.0f}}},
        {"sphere ship", armouredMaker<SphereShip5>(), 5000, 10500, 11000, 3, 2000, 0, 0, true, 250.0f, 1, 3.0, 5.0, 0.0,
         {{0, 0, 30}},
         {{0, 1, 0.2f}, {1, 1, 0.2f}}},
        {"safe", armouredMaker<Safebox>(), 5000, 10500, 10000, 4, -1, 0x80, 0x40, false, 0.0f, 1, 0.0, 0.0, 0.0,
         {{0, 0, 40}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t planet : {0, 11}) {
            SCOPED_TRACE(planet);
            // A fresh rig for each planet, with the planet set before the enemy is made: the
            // expected hit points depend on it, 2000 at planet 0 and 4750 at planet 11 for the
            // astronaut.
            ArmouredRig a;
            a.setPlanet(planet);
            EnemyDamageStage* e = c.make(a);
            a.rig.step(3);
            EnemyDamageStage* twin = a.rig.twinOnClient(e);
            ASSERT_NE(twin, nullptr);
            // The same checks run on the server's enemy and on the client's twin, so a value set
            // on one peer alone fails here.
            for (EnemyDamageStage* copy : {e, twin}) {
                EXPECT_EQ(copy->hitPoints, planet == 0 ? c.hitPoints0 : c.hitPoints11);
                EXPECT_EQ(copy->maxHitPoints, copy->hitPoints);
                EXPECT_EQ(copy->points, c.points);
                EXPECT_EQ(copy->classprop_numDamageStages, c.stages);
                EXPECT_EQ(copy->damageStage, 0);
                EXPECT_EQ(copy->maxDamagePerHit, c.cap);
                EXPECT_EQ(copy->resistantMask, c.resistant);
                EXPECT_EQ(copy->vulnerableMask, c.vulnerable);
                EXPECT_EQ(copy->immuneMask, 0);
                EXPECT_EQ(copy->bMayCarryKey, c.bKey);
                EXPECT_EQ(copy->keyGlowSize, c.keyGlow);
                EXPECT_EQ(copy->burstCount, c.burst);
                EXPECT_EQ(copy->minFireSeparation, c.minFire);
                EXPECT_EQ(copy->maxFireSeparation, c.maxFire);
                EXPECT_EQ(copy->burstSeparation, c.burstSeparation);
                for (int kind = 0; kind < NUM_DROP_KINDS; ++kind) {
                    SCOPED_TRACE(kind);
                    // A kind missing from the row keeps probability 0 and must have 0 on the copy
                    // too, so a surplus drop fails as well as a missing one. The astronaut's kind
                    // 2 expects 0, its kind 16 expects 1.0 with a count of 5.
                    float probability = 0.0f;
                    int32_t count = 0;
                    for (const Drop& d : c.drops)
                        if (d.kind == kind) {
                            probability = d.probability;
                            count = d.count;
                        }
                    EXPECT_EQ(copy->carriedProbability[kind], probability);
                    // The count is compared for kinds that can drop; for the others the test
                    // leaves it open.
                    if (probability > 0.0f) {
                        EXPECT_EQ(copy->carriedCount[kind], count);
                    }
                }
                const std::vector<CollisionCircle*> circles = armouredCirclesOf(copy);
                // This must be an ASSERT: the loop below indexes the row's circles by the copy's
                // count and would read past their end if the copy had more.
                ASSERT_EQ(circles.size(), c.circles.size());
                for (size_t i = 0; i < circles.size(); ++i) {
                    EXPECT_EQ(circles[i]->offset, Vector(c.circles[i].x, c.circles[i].y));
                    EXPECT_EQ(circles[i]->radius, c.circles[i].r);
                }
            }
            EXPECT_TRUE(a.rig.inLockStep());
        }
    }
}

TEST(ArmouredKinds, DamageTypesAndTheCap) {
    struct Case {
        const char* name;
        ArmouredMaker make;
        int32_t amount, type;
        bool bCapped;
        int32_t taken;
    };
    // The masks of the first test explain the amounts: 100 of a type in the resistant mask takes
    // 85, in the vulnerable mask 125, in neither 100. The cap counts only when bCapped is set, so
    // 1500 on the astronaut takes 1000 or the full 1500. Each amount stays below the enemy's hit
    // points in the first table, so it lives to be read afterwards.
    const Case cases[] = {
        {"a capped 1500 on the astronaut", armouredMaker<Astronaut>(), 1500, 0, true, 1000},
        {"an uncapped 1500 on the astronaut", armouredMaker<Astronaut>(), 1500, 0, false, 1500},
        {"corn on the astronaut", armouredMaker<Astronaut>(), 100, 0x80, false, 85},
        {"a machine gun on the astronaut", armouredMaker<Astronaut>(), 100, 0x40, false, 100},
        {"a capped 2500 on the sphere ship", armouredMaker<SphereShip5>(), 2500, 0, true, 2000},
        {"corn on the sphere ship", armouredMaker<SphereShip5>(), 100, 0x80, false, 100},
        {"a capped 4000 on the safe", armouredMaker<Safebox>(), 4000, 0, true, 4000},
        {"corn on the safe", armouredMaker<Safebox>(), 100, 0x80, false, 85},
        {"a machine gun on the safe", armouredMaker<Safebox>(), 100, 0x40, false, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmouredRig a;
        EnemyDamageStage* e = c.make(a);
        a.rig.step(3);
        const int32_t before = e->hitPoints;
        a.hit(e, c.amount, e->position, c.type, c.bCapped);
        // The hit lands on the server; these steps give the client time to learn of it before the
        // twin's hit points are compared.
        a.rig.step(2);
        EXPECT_EQ(before - e->hitPoints, c.taken);
        EXPECT_EQ(a.rig.twinOnClient(e)->hitPoints, e->hitPoints);
    }
}

TEST(ArmouredKinds, EveryAstronautDeathDropsFiveFoodsOfKindSixteen) {
    for (uint32_t seed : {1u, 77u, 90210u}) {
        SCOPED_TRACE(seed);
        ArmouredRig a;
        Astronaut* e = a.make<Astronaut>();
        a.rig.step(3);
        // Seeded after the enemy is made and stepped, just before the fatal hit. With probability
        // 1 and count 5 the foods must not depend on the random draws, so every seed expects the
        // same five.
        seedProgramRandom(seed);
        // 2000 is the astronaut's full hit points at planet 0. Cut to its cap of 1000 the hit
        // would leave it alive, so this relies on an uncapped hit. The enemy is not read again
        // after it.
        a.hit(e, 2000, e->position);
        a.rig.step(3);
        EXPECT_EQ(kindSixteenFoods(a.serverLayer(LAYER_COLLECTIBLES)), 5);
        EXPECT_EQ(kindSixteenFoods(a.clientLayer(LAYER_COLLECTIBLES)), 5);
    }
}
