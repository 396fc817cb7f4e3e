// The drifting feather in a local game: how it is made on both peers, the
// push of a hit, the coin of its first hit, its removal off screen, the one
// damage type that kills it, the boss's minion, a late joiner and a hostile host.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "HazardRig.h"
#include "app/Stats.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "fx/FlareEffect.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/enemies/FeatherMinion.h"
#include "game/enemies/FeatherRPCs.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/ResourceLookup.h"

namespace {

// Both helpers act on the server only, inside its handler. The client's copy is never touched
// directly, so whatever a test finds on it came through the session after a step.
struct FeatherGame : HazardRig {
    // Returns the server's object; the client's is looked up with twinOnClient. The type parameter
    // lets the same path build a FeatherMinion. Coin comes before scale here, but construct takes
    // scale first, so keep the swap when adding arguments.
    template <class T = Feather>
    T* feather(const Vector& at, float speed, float heading, int32_t coin = 0, float scale = 1.0f) {
        T* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<T>(new T(), serverLayer(LAYER_ENEMIES),
                                    [&](T* f) { f->construct(at, speed, heading, scale, coin); });
        });
        return made;
    }
    // A hit on the server by a shot of the first player heading along heading.
    void hit(Feather* f, GameObject* shot, float heading, const Vector& at, int32_t amount = 100, int32_t type = 1) {
        // The heading must be set before takeDamage, because the shot is the only carrier of the
        // direction the push needs.
        rig.onServer([&] {
            shot->heading = heading;
            f->takeDamage(nullptr, shot, amount, type, false, nullptr, at);
        });
    }
};

}  // namespace

TEST(Feather, MadeAlikeOnBothPeers) {
    struct Case {
        const char* name;
        bool bMinion;
        int32_t points;
        bool bCounted;
    };
    // The minion differs in two values only: it is worth 1 point instead of 999 and stays out of
    // the statistics.
    const Case cases[] = {{"feather", false, 999, true}, {"minion", true, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatherGame g;
        Feather* f = c.bMinion ? g.feather<FeatherMinion>(Vector(0.0f, 100.0f), 100.0f, HALF_PI)
                               : g.feather(Vector(0.0f, 100.0f), 100.0f, HALF_PI);
        Feather* twin = g.rig.twinOnClient(f);
        g.rig.step(1);
        // Looked up after the step, once the client has had a frame to process the server's
        // creation call.
        twin = g.rig.twinOnClient(f);
        ASSERT_NE(twin, nullptr);
        for (Feather* copy : {f, twin}) {
            EXPECT_EQ(copy->hitPoints, 10);
            EXPECT_EQ(copy->points, c.points);
            EXPECT_EQ(copy->bCountedInStatistics, c.bCounted);
            // All bits set except 0x20, the one damage type that gets through.
            EXPECT_EQ(copy->immuneMask, static_cast<int32_t>(0xFFFFFFDFu));
            EXPECT_EQ(copy->pSkin, findGameResource<Skin>(L"henterpriseCutscene:1"));
            // Speed 100 at heading pi/2 gives (0, 100). The tolerance of 0.1 exceeds the
            // half-float step at 100, which is 0.0625.
            EXPECT_NEAR(copy->velocity.x, 0.0f, 0.1f);
            EXPECT_NEAR(copy->velocity.y, 100.0f, 0.1f);
            // The spin is not an argument of construct, so only its half-open range can be checked
            // here; that both peers hold the same value is checked below.
            EXPECT_GE(copy->spin, -PI / 8.0f);
            EXPECT_LT(copy->spin, PI / 8.0f);
            const float circles[3][3] = {{15.0f, 10.0f, 30.0f}, {-35.0f, 10.0f, 30.0f}, {65.0f, 5.0f, 25.0f}};
            // The circles are compared in list order, so reordering them in the feather fails this
            // test too. A list that is too short stops at the null check inside the loop.
            BasicLink* link = copy->collisionCircles.firstChild;
            for (const auto& expected : circles) {
                auto* circle = dynamic_cast<CollisionCircle*>(static_cast<OqaBase*>(link));
                ASSERT_NE(circle, nullptr);
                EXPECT_EQ(circle->offset, Vector(expected[0], expected[1]));
                EXPECT_EQ(circle->radius, expected[2]);
                link = link->next;
            }
            // Nothing may follow the third circle.
            EXPECT_EQ(link, nullptr);
        }
        // Exact equality: the spin and rotation at creation must be identical on both peers,
        // unlike those after a push, which are compared with a tolerance.
        EXPECT_EQ(twin->spin, f->spin);
        EXPECT_EQ(twin->rotation.z, f->rotation.z);
        EXPECT_TRUE(g.rig.inLockStep());
    }
}

TEST(Feather, PushOfAHit) {
    struct Case {
        const char* name;
        float hitX, hitY, heading;
        float spin0;
        float vx0, vy0;
        float spin, vx, vy;
    };
    // A push adds up to 150 along the shot's heading, depending on how squarely it hits, and an
    // off-centre hit turns the feather by up to 1. Then the speed is raised to at least 75: (30,
    // 40) has length 50 and becomes (45, 60). A shot passing below the centre adds +1, so 6.2
    // would become 7.2 and is held at 2 pi.
    const Case cases[] = {
        {"head-on along the line", 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f, 0.0f, 150.0f, 100.0f},
        {"grazing: spin, no push", 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 100.0f, -1.0f, 0.0f, 100.0f},
        {"slow result: floor of 75", 0.0f, 10.0f, 0.0f, 0.0f, 10.0f, 0.0f, -1.0f, 75.0f, 0.0f},
        {"fast result: no ceiling", 10.0f, 0.0f, 0.0f, 0.0f, 1000.0f, 0.0f, 0.0f, 1150.0f, 0.0f},
        {"spin saturates at 2 pi", 0.0f, -10.0f, 0.0f, 6.2f, 0.0f, 100.0f, 6.2831855f, 0.0f, 100.0f},
        {"at the centre: only the floor", 0.0f, 0.0f, 0.0f, 0.0f, 30.0f, 40.0f, 0.0f, 45.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float spin = c.spin0;
        Vector v(c.vx0, c.vy0, 0.0f);
        // Static, so no session is needed. With the centre at the origin the hit point is also the
        // offset; spin and velocity are read and overwritten in place.
        Feather::push(Vector(), Vector(c.hitX, c.hitY), c.heading, &spin, &v);
        EXPECT_NEAR(spin, c.spin, 1e-5f);
        EXPECT_NEAR(v.x, c.vx, 1e-3f);
        EXPECT_NEAR(v.y, c.vy, 1e-3f);
    }
}

TEST(Feather, HitPushesOnBothPeersAndDealsNothing) {
    FeatherGame g;
    Feather* f = g.feather(Vector(0.0f, 100.0f), 0.0f, 0.0f);
    GameObject* shot = g.shooter();
    g.rig.step(2);
    Feather* twin = g.rig.twinOnClient(f);
    ASSERT_NE(twin, nullptr);
    Sound* thump = findSoundResource(L"impactFeather");
    const int thumpsBefore = g.rig.soundStarts(thump);
    // A shot going up hits the feather's lower side: pushed up.
    g.hit(f, shot, HALF_PI, f->position + Vector(0.0f, -10.0f));
    // Checked before the step: the server applies the push within takeDamage itself, and the
    // client follows in the next frame.
    EXPECT_EQ(f->velocity, Vector(0.0f, 150.0f, 0.0f));
    g.rig.step(1);
    // The hit carried 100 damage against 10 hit points, so the unchanged value shows that type 1
    // was ignored rather than merely survived.
    EXPECT_EQ(f->hitPoints, 10);
    EXPECT_EQ(twin->hitPoints, 10);
    EXPECT_NEAR(twin->velocity.x, f->velocity.x, 0.1f);
    EXPECT_NEAR(twin->velocity.y, f->velocity.y, 0.1f);
    EXPECT_NEAR(twin->spin, f->spin, 0.01f);
    EXPECT_EQ(g.rig.soundStarts(thump) - thumpsBefore, 1);
}

TEST(Feather, CoinOnTheFirstHitOnly) {
    FeatherGame g;
    Feather* f = g.feather(Vector(0.0f, 100.0f), 100.0f, 0.0f, 1);
    GameObject* shot = g.shooter();
    g.rig.step(2);
    ASSERT_EQ(f->coinType, 1);
    // Saved before the hit, since the push overwrites the feather's velocity while the coin
    // inherits the old one.
    const Vector velocityAtHit = f->velocity;
    g.hit(f, shot, HALF_PI, f->position + Vector(0.0f, -10.0f));
    g.rig.step(2);
    // The spent coin type is what keeps the second hit below from making another coin.
    EXPECT_EQ(f->coinType, 0);
    for (NetRole* role : {static_cast<NetRole*>(g.rig.server), static_cast<NetRole*>(g.rig.client)}) {
        // Must be fatal: the next statement takes the layer's first child and casts it unchecked.
        ASSERT_EQ(g.countIn<CollectibleFloatingCoin>(role, LAYER_COLLECTIBLES), 1);
        auto* coin = static_cast<CollectibleFloatingCoin*>(
            static_cast<OqaBase*>(GameRig::controllerOf(role)->getLayer(LAYER_COLLECTIBLES)->firstChild));
        EXPECT_EQ(coin->coinType, 1);
        // The feather's velocity before the push.
        EXPECT_NEAR(coin->velocity.x, velocityAtHit.x, 0.1f);
        EXPECT_NEAR(coin->velocity.y, velocityAtHit.y, 0.1f);
    }
    g.hit(f, shot, HALF_PI, f->position + Vector(0.0f, -10.0f));
    g.rig.step(2);
    EXPECT_EQ(g.countIn<CollectibleFloatingCoin>(g.rig.server, LAYER_COLLECTIBLES), 1);
    EXPECT_EQ(g.countIn<CollectibleFloatingCoin>(g.rig.client, LAYER_COLLECTIBLES), 1);
    // The client's turn after a push is the server's to half precision.
    EXPECT_TRUE(g.rig.inLockStep(false));
}

TEST(Feather, LeavingOffScreenByEdgeAndDirection) {
    struct Case {
        float x, y, vx, vy;
        bool bLeaving;
    };
    // Left, top, right, bottom, with y pointing up.
    const float rect[4] = {-400.0f, 240.0f, 400.0f, -240.0f};
    // Outside an edge, a feather is leaving unless its velocity points back across that edge. Zero
    // counts as leaving, or a still feather outside would stay for good. One edge is enough: at
    // (500, 300) with velocity (-10, 10) it returns from the right but still leaves over the top.
    const Case cases[] = {
        {0.0f, 0.0f, 100.0f, 100.0f, false},  {500.0f, 0.0f, 10.0f, 0.0f, true},
        {500.0f, 0.0f, 0.0f, 50.0f, true},    {500.0f, 0.0f, -10.0f, 0.0f, false},
        {-500.0f, 0.0f, -10.0f, 0.0f, true},  {-500.0f, 0.0f, 0.0f, 0.0f, true},
        {-500.0f, 0.0f, 10.0f, 0.0f, false},  {0.0f, 300.0f, 0.0f, 0.0f, true},
        {0.0f, 300.0f, 5.0f, -5.0f, false},   {0.0f, -300.0f, 0.0f, -5.0f, true},
        {0.0f, -300.0f, 0.0f, 5.0f, false},   {500.0f, 300.0f, -10.0f, 10.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Feather::isLeaving(rect, Vector(c.x, c.y), Vector(c.vx, c.vy)), c.bLeaving)
            << c.x << " " << c.y << " " << c.vx << " " << c.vy;
}

TEST(Feather, RemovedOffScreenOnlyWhenMovingAway) {
    struct Case {
        const char* name;
        float x, heading;
        bool bRemoved;
    };
    const Case cases[] = {
        {"on screen moving right", 0.0f, 0.0f, false},
        {"past the right edge moving right", 900.0f, 0.0f, true},
        {"past the right edge coming back", 900.0f, PI, false},
        {"past the left edge moving left", -900.0f, PI, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatherGame g;
        Feather* f = g.feather(Vector(c.x, 0.0f), 10.0f, c.heading);
        // Kept because the feather may be destroyed during the steps, after which f must not be
        // dereferenced.
        const int32_t uid = f->objectUID;
        g.rig.step(5);
        EXPECT_EQ(g.rig.server->lookupObject(uid) == nullptr, c.bRemoved);
        EXPECT_EQ(g.rig.client->lookupObject(uid) == nullptr, c.bRemoved);
        EXPECT_TRUE(g.rig.inLockStep());
    }
}

TEST(Feather, OnlyType0x20Kills) {
    struct Case {
        const char* name;
        bool bMinion;
        int32_t type;
        bool bDies;
        int32_t points;
        int32_t counted;
    };
    // A death by 0x20 pays the feather's own points, but the minion's is not counted as a kill.
    const Case cases[] = {
        {"an ordinary shot", false, 0x1, false, 0, 0},
        {"corn", false, 0x80, false, 0, 0},
        {"type 0x20", false, 0x20, true, 999, 1},
        {"a minion by type 0x20", true, 0x20, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatherGame g;
        Feather* f = c.bMinion ? g.feather<FeatherMinion>(Vector(0.0f, 100.0f), 0.0f, 0.0f)
                               : g.feather(Vector(0.0f, 100.0f), 0.0f, 0.0f);
        GameObject* shot = g.shooter();
        // Past the wave's first 5 s: no early-kill bonus.
        for (GameController* gc : {g.rig.serverController(), g.rig.clientController()})
            gc->getAwards().waveStats.playTime = 10.0;
        g.rig.step(2);
        const int32_t uid = f->objectUID;
        PlayerInfo* player = g.player();
        // Score and kills are compared as differences, so only this hit matters.
        const int32_t scoreBefore = player->score;
        const int32_t killedBefore = g.rig.serverController()->getWaveStats().enemiesKilled.get();
        // The amount equals the feather's 10 hit points, so one unblocked hit kills it and the
        // type alone decides the outcome.
        g.hit(f, shot, 0.0f, f->position, 10, c.type);
        g.rig.step(2);
        EXPECT_EQ(g.rig.server->lookupObject(uid) == nullptr, c.bDies);
        EXPECT_EQ(g.rig.client->lookupObject(uid) == nullptr, c.bDies);
        EXPECT_EQ(player->score - scoreBefore, c.points);
        EXPECT_EQ(g.rig.serverController()->getWaveStats().enemiesKilled.get() - killedBefore, c.counted);
        EXPECT_EQ(g.countIn<FlareEffect>(g.rig.client, LAYER_EFFECTS_FRONT), c.bDies ? 1 : 0);
        EXPECT_TRUE(g.rig.inLockStep(false));
    }
}

TEST(Feather, LateJoinerToHalfPrecision) {
    FeatherGame g;
    Feather* f = g.feather(Vector(0.0f, 100.0f), 100.3f, 0.0f, 2);
    g.rig.step(3);
    GameClient* late = g.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joined = GameRig::twin<Feather>(late, f->objectUID);
    ASSERT_NE(joined, nullptr);
    // 100.3 travels as 100.25.
    EXPECT_EQ(joined->velocity.x, 100.25f);
    EXPECT_EQ(joined->velocity.y, 0.0f);
    EXPECT_NEAR(joined->spin, f->spin, 0.002f);
    EXPECT_EQ(joined->coinType, 2);
    EXPECT_EQ(joined->hitPoints, 10);
}

TEST(FeatherMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        int back;
    };
    // setMotion: position (x, y), velocity (x, y), rotation, spin, as halves.
    const Case cases[] = {{"a spin", 0}, {"a rotation", 2}, {"a velocity", 4}, {"a position", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, because the client exits on the bad packet.
        FeatherGame g;
        Feather* f = g.feather(Vector(0.0f, 100.0f), 100.0f, 0.0f);
        g.rig.step(2);
        // The client must know the feather, so that the refusal comes from the changed bytes and
        // not from an unknown target.
        ASSERT_NE(g.rig.twinOnClient(f), nullptr);
        Packet hostile(PACKET_NETWORK);
        g.rig.onServer([&] {
            FeatherSetMotionRPC rpc(f, Vector(1.0f, 2.0f), Vector(3.0f, 4.0f), 0.5f, 0.25f);
            // Queued into a separate packet, so it can be altered and then handed to the client
            // directly.
            g.rig.server->queueRPC(&rpc, &hostile);
            // Low byte first, this makes the half 0x7FFF: all exponent bits set and a non-zero
            // mantissa, which is a NaN.
            hostile.buffer[hostile.usedLength() - c.back - 2] = 0xFF;
            hostile.buffer[hostile.usedLength() - c.back - 1] = 0x7F;
        });
        EXPECT_FALSE(RolePair::deliver(hostile, g.rig.client));
        EXPECT_EQ(g.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(g.rig.readLog().find("bad half float"), std::string::npos) << g.rig.readLog();
        // The session must still step after the client has given up.
        g.rig.step(3);
    }
}
