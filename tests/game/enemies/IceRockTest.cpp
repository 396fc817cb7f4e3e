// Ice rocks on a server and a client: size table, splits when shot, breaks
// on the terrain, leaving the field, the minion's kind, and a break a
// server repeats on one rock in one payload.
#include "game/enemies/IceRock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "IceRig.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/enemies/IceRockMinion.h"
#include "game/enemies/IceRockRPCs.h"
#include "game/level/EditorTerrain.h"
#include "game/session/GameClient.h"
#include "game/framework/ResourceLookup.h"
#include "game/framework/CollisionCircle.h"

namespace {

// Builds ice rocks on the server of an in-process game, steps whole frames so the client receives
// them, then holds the outcome on the two peers against tables of expected values. A frame lasts
// 0.02 s, and the expected speeds and angles are worked out from that and a fall of 64 units per
// second squared. Rocks that may be gone after a step are remembered by UID, or have their motion
// copied beforehand. Tests that run several cases in one game clear the field between them,
// because they count the live objects in a layer.
constexpr int32_t ROCK_SHOT = 0x40;

// Radians from the +x axis, counter-clockwise, between -pi and pi: a rock falling straight down at
// (0, -200) gives -pi/2. The depth is ignored here and in speedOf.
float headingOf(const Vector& v) { return std::atan2(v.y, v.x); }
float speedOf(const Vector& v) { return std::hypot(v.x, v.y); }

// Circles per picture, as the rock's table gives them.
constexpr int ROCK_CIRCLE_COUNTS[5] = {1, 2, 1, 3, 3};

}  // namespace

// Checks what construct derives from the size and the class, on the server's rock and on the
// client's twin alike. The scale doubles with each size, 0.125, 0.25, 0.5, and is the same for
// minions, while a minion is worth 1 point whatever its size.
TEST(IceRock, SizeTable) {
    struct Case {
        const char* name;
        bool bMinion;
        int32_t size;
        float scale;
        int32_t points;
    };
    // Wave 3 of the planet, zoom 0.5.
    const Case cases[] = {
        {"large", false, 2, 0.5f, 2030},   {"medium", false, 1, 0.25f, 1030}, {"small", false, 0, 0.125f, 530},
        {"large minion", true, 2, 0.5f, 1}, {"medium minion", true, 1, 0.25f, 1}, {"small minion", true, 0, 0.125f, 1},
    };
    IceRig r;
    r.setWaveInPlanet(3);
    // Both views get the zoom before a rock is made, since the table's numbers hold for wave 3 at
    // this zoom.
    for (GameController* gc : {r.rig.serverController(), r.rig.clientController()}) gc->getView().setZoomNow(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IceRock* rock = c.bMinion ? r.rock<IceRockMinion>(c.size, Vector(0.0f, 50.0f), 10.0f, 0.0f)
                                  : r.rock<IceRock>(c.size, Vector(0.0f, 50.0f), 10.0f, 0.0f);
        // One frame carries the construction to the client; before it there is no twin to look up.
        r.rig.step(1);
        IceRock* twin = r.rig.twinOnClient(rock);
        ASSERT_NE(twin, nullptr);
        for (IceRock* e : {rock, twin}) {
            EXPECT_EQ(e->chunkSize, c.size);
            EXPECT_FLOAT_EQ(e->scale.x, c.scale);
            EXPECT_EQ(e->points, c.points);
            EXPECT_EQ(e->hitPoints, 10);
            EXPECT_EQ(e->bCountedInStatistics, !c.bMinion);
            EXPECT_EQ(e->bDropsCoin, !c.bMinion);
            // These two bounds are assertions because shape indexes the skins and
            // ROCK_CIRCLE_COUNTS just below.
            ASSERT_GE(e->shape, 0);
            ASSERT_LT(e->shape, 5);
            EXPECT_EQ(e->pSkin, findTextureResource(L"iceRocks")->skins[static_cast<size_t>(e->shape)]);
            EXPECT_EQ(static_cast<int>(e->collisionCircles.getChildCount()), ROCK_CIRCLE_COUNTS[e->shape]);
            // The spin's range is half open: -pi/4 may occur, pi/4 may not.
            EXPECT_GE(e->spin, -QUARTER_PI);
            EXPECT_LT(e->spin, QUARTER_PI);
            EXPECT_FLOAT_EQ(e->carriedProbability[DROP_GIFT], 1.0f / 60.0f);
            EXPECT_FLOAT_EQ(e->carriedProbability[DROP_ATOM], 1.0f / 60.0f);
        }
        // Picture, turn and spin differ from rock to rock, so exact equality here shows that the
        // client took over the server's values and did not draw its own.
        EXPECT_EQ(twin->shape, rock->shape);
        EXPECT_EQ(twin->rotation.z, rock->rotation.z);
        EXPECT_EQ(twin->spin, rock->spin);
        EXPECT_TRUE(r.rig.inLockStep());
        // The rock goes before the next case, and two frames let the removal reach both peers.
        r.rig.onServer([&] { rock->requestDelete(); });
        r.rig.step(2);
    }
}

// Each picture's circles, offset and radius in the rock's own units, the
// same on both peers; rocks are made until every picture has come up.
TEST(IceRock, CirclesOfEachPicture) {
    struct Circle {
        float x, y, radius;
    };
    // The outer index is the rock's shape. The inner order matters too, as the circles are
    // compared one by one in the order of the rock's child list.
    const std::vector<Circle> circlesOf[5] = {
        {{0.0f, 0.0f, 62.0f}},
        {{-4.0f, -12.0f, 58.0f}, {28.0f, 46.0f, 30.0f}},
        {{4.0f, 6.0f, 50.0f}},
        {{28.0f, 40.0f, 36.0f}, {-10.0f, 8.0f, 50.0f}, {-20.0f, -48.0f, 25.0f}},
        {{-30.0f, 50.0f, 28.0f}, {-10.0f, 8.0f, 50.0f}, {38.0f, -48.0f, 30.0f}},
    };
    IceRig r;
    bool seen[5] = {};
    // The picture can't be asked for, so rocks are made until all five have been seen. The limit
    // of 200 keeps the loop finite if one never comes up, and the last line of the test then names
    // the missing shape.
    for (int made = 0; made < 200 && !(seen[0] && seen[1] && seen[2] && seen[3] && seen[4]); ++made) {
        IceRock* rock = r.rock<IceRock>(2, Vector(0.0f, 50.0f), 10.0f, 0.0f);
        r.rig.step(1);
        IceRock* twin = r.rig.twinOnClient(rock);
        ASSERT_NE(twin, nullptr);
        ASSERT_GE(rock->shape, 0);
        ASSERT_LT(rock->shape, 5);
        seen[rock->shape] = true;
        for (IceRock* e : {rock, twin}) {
            SCOPED_TRACE(testing::Message() << "shape " << e->shape << (e == twin ? " on the client" : ""));
            const std::vector<Circle>& expected = circlesOf[e->shape];
            size_t i = 0;
            for (BasicLink* l = e->collisionCircles.firstChild; l; l = l->next, ++i) {
                auto* circle = static_cast<CollisionCircle*>(static_cast<OqaBase*>(l));
                // Stops before reading past the table when a rock has too many circles; the count
                // after the loop catches one with too few.
                ASSERT_LT(i, expected.size());
                EXPECT_EQ(circle->offset, Vector(expected[i].x, expected[i].y, 0.0f)) << i;
                EXPECT_EQ(circle->radius, expected[i].radius) << i;
            }
            EXPECT_EQ(i, expected.size());
        }
        r.rig.onServer([&] { rock->requestDelete(); });
        r.rig.step(2);
    }
    for (int shape = 0; shape < 5; ++shape) EXPECT_TRUE(seen[shape]) << shape;
}

// Follows one rock through ten frames of free flight: steady sideways speed, a growing fall and an
// even turn, with the client's copy matching to the bit.
TEST(IceRock, FallsTurnsAndTheSentDepthIsZero) {
    IceRig r;
    // The depth of 5 is given on purpose, to show that it doesn't survive construction even on the
    // server, before any frame has run.
    IceRock* rock = r.rock(2, Vector(0.0f, 100.0f, 5.0f), 100.0f, 0.0f);
    // The sender's own record carries the depth as 0.
    EXPECT_EQ(rock->position.z, 0.0f);
    EXPECT_FLOAT_EQ(rock->velocity.x, 100.0f);
    // The starting turn is not known beforehand, so it is saved here and the later turn is
    // measured from it.
    const float turn = rock->rotation.z;
    // Ten frames of 0.02 s make 0.2 s, so the fall reaches 64 * 0.2 = 12.8 downwards.
    r.rig.step(10);
    IceRock* twin = r.rig.twinOnClient(rock);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->position.z, 0.0f);
    // 64 units per second squared, for 0.2 s.
    EXPECT_NEAR(rock->velocity.y, -12.8f, 1e-3f);
    EXPECT_NEAR(rock->rotation.z, turn + rock->spin * 0.2f, 1e-4f);
    // Exact comparison, without tolerance: the peers must arrive at the same floats, not merely
    // close ones.
    EXPECT_EQ(twin->velocity.y, rock->velocity.y);
    EXPECT_EQ(twin->position.x, rock->position.x);
    EXPECT_EQ(twin->position.y, rock->position.y);
}

// Kills a rock with one shot and looks at what is left one frame later on each peer. A minion
// splits like a plain rock of its size, but into minions and without the coin.
TEST(IceRock, ShotRocksSplit) {
    struct Case {
        const char* name;
        bool bMinion;
        int32_t size;
        size_t chunks;
        // Half the angle between the two chunks, in radians; it halves with the parent's size. A
        // large parent heading at 0.477 sends its chunks off at about 0.085 and 0.870.
        float halfAngle;
        size_t coins;
    };
    const Case cases[] = {
        {"large: two medium at pi/8 and a coin", false, 2, 2, 0.3927f, 1},
        {"medium: two small at pi/16", false, 1, 2, 0.19635f, 0},
        {"small: nothing", false, 0, 0, 0.0f, 0},
        {"large minion: no coin", true, 2, 2, 0.3927f, 0},
    };
    IceRig r;
    GameObject* shot = r.shooter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IceRock* rock = c.bMinion ? r.rock<IceRockMinion>(c.size, Vector(0.0f, 100.0f), 150.0f, 0.5f)
                                  : r.rock<IceRock>(c.size, Vector(0.0f, 100.0f), 150.0f, 0.5f);
        r.rig.step(3);
        // Velocity and place are copied before the shot, because the rock must not be read once it
        // has been destroyed. After three frames the 150 at 0.5 rad has become about (131.6,
        // 68.1), a speed of 148.2.
        const Vector v = rock->velocity;
        const Vector at = rock->position;
        // 1000 points of damage against the rock's 10 hit points, so a single hit is sure to
        // destroy it.
        r.rig.onServer([&] { rock->takeDamage(nullptr, shot, 1000, ROCK_SHOT, false, nullptr, at); });
        r.rig.step(1);
        for (NetRole* role : {static_cast<NetRole*>(r.rig.server), static_cast<NetRole*>(r.rig.client)}) {
            const auto rocks = IceRig::liveIn<IceRock>(role, LAYER_ENEMIES);
            // An assertion, since rocks[0] and rocks[1] are read below. Their order in the layer
            // is the order in which they were made, the minus side first.
            ASSERT_EQ(rocks.size(), c.chunks);
            if (c.chunks == 2) {
                // Set up at the parent's heading minus, then plus, the half angle.
                EXPECT_EQ(rocks[0]->chunkSize, c.size - 1);
                EXPECT_EQ(dynamic_cast<IceRockMinion*>(rocks[0]) != nullptr, c.bMinion);
                EXPECT_NEAR(std::fabs(rocks[0]->position.x - at.x), 0.0f, 10.0f);
                const float h = headingOf(v);
                // The chunks have already fallen for one frame, so 64 * 0.02 = 1.28 is added back
                // to get the velocity they were set up with.
                EXPECT_NEAR(headingOf(rocks[0]->velocity + Vector(0.0f, 64.0f * 0.02f, 0.0f)), h - c.halfAngle,
                            0.01f);
                EXPECT_NEAR(headingOf(rocks[1]->velocity + Vector(0.0f, 64.0f * 0.02f, 0.0f)), h + c.halfAngle,
                            0.01f);
                // The chunks take the parent's speed cut to a whole number: 148.2 becomes 148.
                EXPECT_NEAR(speedOf(rocks[1]->velocity + Vector(0.0f, 64.0f * 0.02f, 0.0f)),
                            std::trunc(speedOf(v)), 0.2f);
            }
            const auto coins = IceRig::liveIn<CollectibleFloatingCoin>(role, LAYER_COLLECTIBLES);
            ASSERT_EQ(coins.size(), c.coins);
            if (!coins.empty()) {
                EXPECT_EQ(coins[0]->coinType, 2);
            }
        }
        EXPECT_TRUE(r.rig.inLockStep(false));
        // Chunks and coins left here would be counted in the next case.
        r.clearEnemiesAndCollectibles();
    }
}

// Drops a rock inside a terrain and checks whether it breaks, vanishes or flies on. Speed decides
// between breaking and vanishing, the terrain's normal decides whether there is an impact at all.
TEST(IceRock, TerrainImpacts) {
    struct Case {
        const char* name;
        int32_t size;
        float speed;
        // Upper normals of the first and (when not zero) a second terrain.
        Vector first, second;
        bool bRemoved;
        bool bBreaks;
        // Plays of each crack sound that the case should add. The counters run on through the
        // whole test, so the checks at the end work with differences.
        int largeCracks, mediumCracks;
    };
    const Vector up(0.0f, 1.0f, 0.0f), down(0.0f, -1.0f, 0.0f), none;
    // Every rock falls straight down.
    const Case cases[] = {
        {"large, faster than 50: two or three medium", 2, 200.0f, up, none, true, true, 1, 0},
        {"medium, faster than 50: small chunks", 1, 200.0f, up, none, true, true, 0, 1},
        {"small, faster than 50: only its sound", 0, 200.0f, up, none, true, false, 0, 0},
        {"at 50 or slower: gone silently", 2, 40.0f, up, none, true, false, 0, 0},
        {"moving away from the terrain: flies on", 2, 200.0f, down, none, false, false, 0, 0},
        {"only the first terrain holding it counts", 2, 200.0f, down, up, false, false, 0, 0},
    };
    IceRig r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The terrains of the previous case must go first, or they would still be the first to
        // hold the rock.
        r.dropLevel();
        const int large = r.starts(L"impactRockLarge");
        const int medium = r.starts(L"impactRockMedium");
        r.addTerrain(c.first);
        // A zero normal stands for no second terrain; the real ones here point straight up or
        // down, so y alone tells them apart. The terrains are added in the order the last case
        // depends on.
        if (c.second.y != 0.0f) r.addTerrain(c.second);
        r.rig.step(1);
        // The rock starts between the terrain's edges at +1000 and -1000, so it needs no approach.
        // The fall adds at most 1.28 a frame, which keeps the slow rock's 40 well under the limit
        // of 50.
        IceRock* rock = r.rock(c.size, Vector(0.0f, 100.0f), c.speed, -HALF_PI);
        // Only the UID is used after the steps, as the rock itself may have been deleted by then.
        const int32_t uid = rock->objectUID;
        r.rig.step(3);
        EXPECT_EQ(r.rig.server->lookupObject(uid) == nullptr, c.bRemoved);
        EXPECT_EQ(r.rig.client->lookupObject(uid) == nullptr, c.bRemoved);
        for (NetRole* role : {static_cast<NetRole*>(r.rig.server), static_cast<NetRole*>(r.rig.client)}) {
            auto rocks = IceRig::liveIn<IceRock>(role, LAYER_ENEMIES);
            if (!c.bRemoved) {
                ASSERT_EQ(rocks.size(), 1u);
                continue;
            }
            if (!c.bBreaks) {
                EXPECT_TRUE(rocks.empty());
                continue;
            }
            ASSERT_GE(rocks.size(), 2u);
            ASSERT_LE(rocks.size(), 3u);
            // Half the impact speed, at the normal (pi/2) give or take the
            // spread of the parent's size: pi/4 large, pi/8 medium.
            const float spread = c.size == 2 ? 0.7854f : 0.3927f;
            for (IceRock* chunk : rocks) {
                EXPECT_EQ(chunk->chunkSize, c.size - 1);
                // The extra 0.05, and the 5 units allowed on the speed, leave room for the fall
                // since the break: three frames add at most 3.84 to chunks moving at about 100.
                EXPECT_LE(std::fabs(headingOf(chunk->velocity) - HALF_PI), spread + 0.05f);
                EXPECT_NEAR(speedOf(chunk->velocity), 0.5f * c.speed, 5.0f);
            }
        }
        EXPECT_EQ(r.starts(L"impactRockLarge") - large, c.largeCracks);
        EXPECT_EQ(r.starts(L"impactRockMedium") - medium, c.mediumCracks);
        EXPECT_TRUE(r.rig.inLockStep(false));
        r.clearEnemiesAndCollectibles();
    }
}

// Being outside the field is not enough to remove a rock; one on its way back in is kept.
TEST(IceRock, LeavesTheFieldOnlyMovingAway) {
    struct Case {
        const char* name;
        Vector at;
        float speed, heading;
        bool bRemoved;
    };
    const Case cases[] = {
        {"at rest beyond the right edge", Vector(600.0f, 0.0f), 0.0f, 0.0f, true},
        {"beyond the right edge moving back", Vector(600.0f, 0.0f), 100.0f, PI, false},
        {"beyond the left edge moving left", Vector(-600.0f, 0.0f), 100.0f, PI, true},
        {"in view at rest", Vector(0.0f, 0.0f), 0.0f, 0.0f, false},
    };
    IceRig r;
    std::vector<int32_t> uids;
    // All four rocks live in one game and are made before the first frame, so each goes through
    // the same two steps. A rock at speed 100 moves only 4 units in that time.
    for (const Case& c : cases) uids.push_back(r.rock(0, c.at, c.speed, c.heading)->objectUID);
    r.rig.step(2);
    for (size_t i = 0; i < uids.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(r.rig.server->lookupObject(uids[i]) == nullptr, cases[i].bRemoved);
        EXPECT_EQ(r.rig.client->lookupObject(uids[i]) == nullptr, cases[i].bRemoved);
    }
}

// A rock breaks once: a server's payload that breaks one rock twice is no
// game's, and would make chunks by the thousand for a few bytes a copy. The
// client leaves the game at the repeat, with one break's chunks made; one
// break each of two rocks in one payload is a game's.
TEST(IceRock, ABreakRepeatedOnOneRockInOnePayloadEndsTheClientsGame) {
    struct Case {
        const char* name;
        bool bSameRock;
    };
    const Case cases[] = {{"two rocks, one break each", false}, {"one rock broken twice", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a game of its own, because the client of the second one has left its
        // game by the end.
        IceRig r;
        IceRock* first = r.rock(2, Vector(-100.0f, 100.0f), 0.0f, 0.0f);
        IceRock* second = r.rock(2, Vector(100.0f, 100.0f), 0.0f, 0.0f);
        r.rig.step(2);
        ASSERT_EQ(IceRig::liveIn<IceRock>(r.rig.client, LAYER_ENEMIES).size(), 2u);
        // Both breaks leave in the server's next payload.
        r.rig.onServer([&] {
            const Vector falling(0.0f, -200.0f, 0.0f);
            // The break is sent directly, with no terrain in the level, so the test alone decides
            // how many breaks each rock gets.
            IceRockBounceRPC::send(first, first->position, falling, HALF_PI);
            IceRock* again = c.bSameRock ? first : second;
            IceRockBounceRPC::send(again, again->position, falling, HALF_PI);
        });
        r.rig.step(2);
        // Counts medium chunks only. A large rock that is still whole has size 2 and stays out of
        // the count.
        int chunks = 0;
        for (IceRock* rock : IceRig::liveIn<IceRock>(r.rig.client, LAYER_ENEMIES))
            if (rock->chunkSize == 1) ++chunks;
        const bool bLeft = r.rig.readLog().find("Leaving the game: malformed packet from the server (Remote call "
                                                "_9928929f repeated on one object in one payload.).") !=
                           std::string::npos;
        if (c.bSameRock) {
            EXPECT_EQ(r.rig.client->exitReason, NetRole::EXIT_MALFORMED);
            EXPECT_TRUE(bLeft) << r.rig.readLog();
            // Two or three chunks are one break's worth, so the first break was carried out and
            // the repeat added nothing. Two proper breaks give four to six.
            EXPECT_GE(chunks, 2);
            EXPECT_LE(chunks, 3);
        } else {
            EXPECT_EQ(r.rig.client->exitReason, NetRole::EXIT_NONE);
            EXPECT_FALSE(bLeft);
            EXPECT_GE(chunks, 4);
            EXPECT_LE(chunks, 6);
            // Compared only in this case, since in the other the client no longer follows the
            // server.
            EXPECT_TRUE(r.rig.inLockStep(false));
        }
    }
}
