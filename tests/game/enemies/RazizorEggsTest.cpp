// The chickens' eggs: when a chicken's first egg falls, the egg speeds by
// campaign progress on every peer, and the pilot chicken's pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ChickenRig.h"
#include "engine/gfx/MathConstants.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/Egg5.h"

namespace {

// Fires eggs from chickens and measures when they appear, where they start and how fast they fall.
// One test lets a row of chickens lay by their own timers and watches the server's bullet layer
// frame by frame. The others send the attack call directly and read the new eggs in the same
// server call, before a step can move them. Eggs are found by scanning the layer's list, which
// keeps its order, so the pilot's test can take the eggs past the earlier count as the new pair.
std::vector<Egg5*> eggsOf(OqaBase* layer) {
    std::vector<Egg5*> eggs;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
        if (auto* egg = dynamic_cast<Egg5*>(static_cast<OqaBase*>(link))) eggs.push_back(egg);
    return eggs;
}

float speedOf(const Egg5* egg) { return std::hypot(egg->velocity.x, egg->velocity.y); }

}  // namespace

TEST(Razizor, FirstEggFallsThreeAndThreeQuartersToThirtySevenAndAHalfSecondsAfterTheFirstTick) {
    ChickenRig chickens;
    constexpr int COUNT = 30;
    std::vector<Razizor*> flock;
    for (int i = 0; i < COUNT; ++i) {
        // Thirty columns from x = -290 to x = 290, 20 apart, so that an egg's x alone tells which
        // chicken laid it.
        const float x = -290.0f + 20.0f * static_cast<float>(i);
        flock.push_back(chickens.make<Razizor>([x](Razizor* r) {
            NavigatorJumpToRPC::send(r->navigator.get(), Vector(x, 100.0f), 0.0f, nullptr);
        }));
    }
    chickens.rig.step(1);
    // Read after one step, so that the delays below count from the chickens' first tick and not
    // from their creation.
    const double firstTick = chickens.rig.time;
    // Each chicken's column: its eggs fall straight down from its x.
    std::map<int, double> firstEgg;
    std::set<int32_t> seen;
    // The window runs 2.5 s past the latest allowed time, so an egg that is a little late fails on
    // its time and not as a missing one.
    while (chickens.rig.time < firstTick + 40.0) {
        chickens.rig.step(1);
        for (Egg5* egg : eggsOf(chickens.serverLayer(LAYER_ENEMY_BULLETS))) {
            // An egg stays in the layer for many frames. Skipping known IDs means that an egg is
            // handled once, in the frame where it first shows up.
            if (!seen.insert(egg->objectUID).second) continue;
            // Rounding absorbs the bobbing: an egg at x = -252 gives 38 / 20 = 1.9, so column 2,
            // whose centre is -250.
            const int column = static_cast<int>(std::lround((egg->position.x + 290.0f) / 20.0f));
            ASSERT_GE(column, 0);
            ASSERT_LT(column, COUNT);
            // Within the 4 units that the body bobs along its up axis.
            ASSERT_NEAR(egg->position.x, -290.0f + 20.0f * static_cast<float>(column), 5.0f);
            // emplace leaves an existing entry alone, so a chicken's later eggs do not overwrite
            // the time of its first.
            firstEgg.emplace(column, chickens.rig.time);
        }
    }
    ASSERT_EQ(firstEgg.size(), static_cast<size_t>(COUNT)) << "every chicken laid by 37.5 s";
    double earliest = 1e9;
    double latest = 0.0;
    for (const auto& [column, when] : firstEgg) {
        SCOPED_TRACE(column);
        const double after = when - firstTick;
        // The first shot is the first tick past the scheduled time.
        EXPECT_GT(after, 3.75);
        // A shot waits for the next tick, so it may come up to one frame after 37.5 s; the 1e-9
        // covers rounding in the summed times.
        EXPECT_LE(after, 37.5 + GameRig::FRAME + 1e-9);
        earliest = std::min(earliest, after);
        latest = std::max(latest, after);
    }
    // Spread over the range, not one fixed delay.
    EXPECT_LT(earliest, 15.0);
    EXPECT_GT(latest, 25.0);
    EXPECT_TRUE(chickens.rig.inLockStep(false));
}

TEST(Razizor, EggSpeedsGrowWithTheCampaignProgressAlikeOnEveryPeer) {
    struct Case {
        float progress;
        float lowest;
        float highest;
        // Some egg of the run is faster than this.
        float someAbove;
    };
    // The lower limit stays at 50 while the upper one is 100 + 150 x progress: 100 at the start,
    // 175 halfway, 250 at the end.
    const Case cases[] = {{0.0f, 50.0f, 100.0f, 90.0f}, {0.5f, 50.0f, 175.0f, 150.0f}, {1.0f, 50.0f, 250.0f, 200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        ChickenRig chickens;
        chickens.setCampaign(0, c.progress);
        Razizor* chicken = chickens.make<Razizor>();
        chickens.rig.step(2);
        const Vector from(0.0f, 100.0f);
        std::vector<Egg5*> made;
        chickens.rig.onServer([&] {
            // Sending the attacks directly avoids waiting for the fire timer. Nothing steps until
            // the checks are done, so the eggs are still at their starting points.
            for (int shot = 0; shot < 60; ++shot) EnemyAttackRPC::send(chicken, from, 0);
            made = eggsOf(chickens.serverLayer(LAYER_ENEMY_BULLETS));
        });
        ASSERT_EQ(made.size(), 60u);
        float fastest = 0.0f;
        for (Egg5* egg : made) {
            const float speed = speedOf(egg);
            EXPECT_GE(speed, c.lowest - 0.01f);
            EXPECT_LE(speed, c.highest + 0.01f);
            fastest = std::max(fastest, speed);
            // Straight down (the angle travels as a half float), from 10
            // units below the chicken.
            EXPECT_NEAR(std::atan2(egg->velocity.y, egg->velocity.x), -HALF_PI, 2e-3);
            EXPECT_NEAR(egg->position.x, 0.0f, 0.01f);
            EXPECT_NEAR(egg->position.y, 90.0f, 0.01f);
        }
        // The limits alone would let a constant speed of 50 pass; this asks that some draws land
        // high in the range.
        EXPECT_GT(fastest, c.someAbove);
        chickens.rig.step(1);
        for (Egg5* egg : made) {
            Egg5* twin = chickens.rig.twinOnClient(egg);
            ASSERT_NE(twin, nullptr);
            // Compared exactly: a client that drew a speed of its own would differ from the server
            // here.
            EXPECT_EQ(twin->velocity.x, egg->velocity.x);
            EXPECT_EQ(twin->velocity.y, egg->velocity.y);
        }
    }
}

TEST(RazizorPilot, EggsComeInPairsTwentyApartAtOneSpeed) {
    struct Case {
        float progress;
        float highest;
    };
    const Case cases[] = {{0.0f, 100.0f}, {1.0f, 250.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        ChickenRig chickens;
        chickens.setCampaign(0, c.progress);
        RazizorPilot* pilot = chickens.make<RazizorPilot>();
        chickens.rig.step(2);
        std::vector<float> pairSpeeds;
        for (int shot = 0; shot < 8; ++shot) {
            SCOPED_TRACE(shot);
            // Each shot starts from another x, from -40 to 30, so the pair has to follow the
            // position that was sent and not a fixed one.
            const Vector from(-40.0f + 10.0f * static_cast<float>(shot), 100.0f);
            std::vector<Egg5*> pair;
            chickens.rig.onServer([&] {
                const size_t before = eggsOf(chickens.serverLayer(LAYER_ENEMY_BULLETS)).size();
                EnemyAttackRPC::send(pilot, from, 0);
                const std::vector<Egg5*> now = eggsOf(chickens.serverLayer(LAYER_ENEMY_BULLETS));
                // The pair is whatever lies beyond the earlier count. This relies on new eggs
                // joining the end of the list and on none leaving it during the call.
                pair.assign(now.begin() + static_cast<std::ptrdiff_t>(before), now.end());
            });
            ASSERT_EQ(pair.size(), 2u);
            // Side by side, 10 below and 10 to either side of the chicken.
            EXPECT_NEAR(std::fabs(pair[0]->position.x - pair[1]->position.x), 20.0f, 0.01f);
            EXPECT_NEAR(pair[0]->position.x + pair[1]->position.x, 2.0f * from.x, 0.01f);
            EXPECT_NEAR(pair[0]->position.y, 90.0f, 0.01f);
            EXPECT_NEAR(pair[1]->position.y, 90.0f, 0.01f);
            EXPECT_EQ(pair[0]->velocity.x, pair[1]->velocity.x);
            EXPECT_EQ(pair[0]->velocity.y, pair[1]->velocity.y);
            EXPECT_LT(pair[0]->velocity.y, 0.0f);
            const float speed = speedOf(pair[0]);
            EXPECT_GE(speed, 49.99f);
            EXPECT_LE(speed, c.highest + 0.01f);
            // One egg's speed stands for both, as their velocities were just found equal.
            pairSpeeds.push_back(speed);
        }
        // One draw per pair, not one for the chicken's life.
        EXPECT_NE(*std::min_element(pairSpeeds.begin(), pairSpeeds.end()),
                  *std::max_element(pairSpeeds.begin(), pairSpeeds.end()));
        chickens.rig.step(1);
        EXPECT_TRUE(chickens.rig.inLockStep(false));
    }
}
