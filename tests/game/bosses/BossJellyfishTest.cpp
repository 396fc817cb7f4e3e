// The jellyfish boss in the boss test wave at zoom 1, on a server and a
// client: what construction builds (circles, tentacles, the entry
// satellite), one whole cycle of its nine states with the volleys, the
// minions and the engine's revs, the fixed fire points, hits and death, a
// late joiner, and a hostile host's states, records and bare objects.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerChannel.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundChannel.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/attachments/Satellite.h"
#include "game/bosses/BossJellyfishA.h"
#include "game/bosses/BossJellyfishRPCs.h"
#include "game/bosses/BossJellyfishTentacle.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/enemies/ChickMinion.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/JellyfishMinion.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletBolt5.h"
#include "game/session/GameClient.h"
#include "support/FigureBossFight.h"

namespace {

using JellyFight = FigureBossFight<BossJellyfishA>;

JellyfishMinion* anyJellyMinion(BossJellyfishA* boss) {
    for (BasicLink* l = boss->firstChild; l; l = l->next)
        if (auto* group = dynamic_cast<GroupDelay*>(static_cast<OqaBase*>(l)))
            for (BasicLink* m = group->firstChild; m; m = m->next)
                if (auto* minion = dynamic_cast<JellyfishMinion*>(static_cast<OqaBase*>(m))) return minion;
    return nullptr;
}

// The engine loop's target rate as a factor of its start.
float jellyEngineFactor(JellyFight& f, float base) {
    SoundChannel* channel = f.client->engineSound.pChannel.get();
    if (!channel || base <= 0.0f) return 0.0f;
    MixerChannel* mixed = f.wave.audio->pMixer->findChannel(channel->channelId);
    return mixed ? (mixed->rate + mixed->rateStep * static_cast<float>(mixed->rateRampLeft)) / base : 0.0f;
}

}  // namespace

// Both peers: the body's settings, two circles, four tentacles in the parts
// container at their mounts, a satellite at the right edge, state 1.
TEST(BossJellyfish, BuildsCirclesTentaclesAndEntrySatellite) {
    JellyFight f(&BossTestWave::sendJellyfishConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    // The same objects under the same UIDs (the boss already moves: its place may lag a frame).
    EXPECT_TRUE(f.wave.inLockStep(false, false));
    struct Circle {
        float x, y, radius, factor;
    };
    const Circle circles[] = {{-10.0f, 0.0f, 90.0f, 1.0f}, {98.0f, 8.0f, 20.0f, 1.25f}};
    struct Mount {
        float x, y, angle;
    };
    const Mount mounts[] = {{-60.0f, 50.0f, 7.0f * PI / 8.0f},
                            {-60.0f, -50.0f, 9.0f * PI / 8.0f},
                            {-70.0f, 25.0f, PI},
                            {-70.0f, -25.0f, PI}};
    for (BossJellyfishA* b : {f.server, f.client}) {
        SCOPED_TRACE(b == f.server ? "server" : "client");
        EXPECT_EQ(b->hitPoints, 120000);
        EXPECT_EQ(b->points, 100000);
        EXPECT_EQ(b->vulnerableMask, 4);
        EXPECT_EQ(b->resistantMask, 0);
        EXPECT_TRUE(b->bCountedInStatistics);
        EXPECT_TRUE(b->bBlocksWaveEnd);
        EXPECT_FALSE(b->bDieWhenEmpty);
        EXPECT_EQ(b->state, BossJellyfishA::STATE_RISE);
        EXPECT_FLOAT_EQ(b->restPointA.x, 100.0f);
        EXPECT_FLOAT_EQ(b->restPointB.x, 200.0f);
        EXPECT_FLOAT_EQ(b->restPointB.y, 96.0f);
        size_t i = 0;
        for (BasicLink* l = b->collisionCircles.firstChild; l; l = l->next, ++i) {
            auto* c = dynamic_cast<CollisionCircle*>(static_cast<OqaBase*>(l));
            ASSERT_NE(c, nullptr);
            ASSERT_LT(i, 2u);
            EXPECT_FLOAT_EQ(c->offset.x, circles[i].x) << i;
            EXPECT_FLOAT_EQ(c->offset.y, circles[i].y) << i;
            EXPECT_FLOAT_EQ(c->radius, circles[i].radius) << i;
            EXPECT_FLOAT_EQ(c->damageFactor, circles[i].factor) << i;
        }
        EXPECT_EQ(i, 2u);
        OqaBase* parts = b->pParts.get();
        ASSERT_NE(parts, nullptr);
        EXPECT_EQ(parts->getParentObject(), b);
        EXPECT_EQ(parts->getChildCount(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            BossJellyfishTentacle* t = b->tentacles[k].get();
            ASSERT_NE(t, nullptr) << k;
            EXPECT_EQ(t->getParentObject(), parts) << k;
            EXPECT_FLOAT_EQ(t->navigator->position.x, mounts[k].x) << k;
            EXPECT_FLOAT_EQ(t->navigator->position.y, mounts[k].y) << k;
            // The angle travels as a half.
            EXPECT_NEAR(t->baseAngle, mounts[k].angle, 2e-3f) << k;
            EXPECT_TRUE(t->collisionCircles.firstChild == nullptr) << k;
        }
        EXPECT_EQ(JellyFight::inLayer<Satellite>(b == f.server ? static_cast<NetRole*>(f.wave.server)
                                                                : static_cast<NetRole*>(f.wave.client),
                                                 LAYER_SATELLITES)
                      .size(),
                  1u);
    }
    EXPECT_EQ(f.client->tentacles[3]->objectUID, f.server->tentacles[3]->objectUID);
    EXPECT_TRUE(f.wave.inLockStep(false, false));
    // The entry satellite at the right edge, mid height, as the fight is
    // made (it drifts off at up to 200 units a second).
    f.wave.onServer([&] {
        createInOrder<BossJellyfishA>(new BossJellyfishA(),
                                      GameRig::controllerOf(f.wave.server)->getLayer(LAYER_ENEMIES),
                                      [](BossJellyfishA* b) { b->construct(); });
    });
    auto onServer = JellyFight::inLayer<Satellite>(f.wave.server, LAYER_SATELLITES);
    ASSERT_EQ(onServer.size(), 2u);
    EXPECT_FLOAT_EQ(onServer[1]->position.x, 400.0f);
    EXPECT_FLOAT_EQ(onServer[1]->position.y, 0.0f);
    f.wave.step(1);
    auto onClient = JellyFight::inLayer<Satellite>(f.wave.client, LAYER_SATELLITES);
    ASSERT_EQ(onClient.size(), 2u);
    // At most a few frames of drift at 200 units a second.
    EXPECT_NEAR(onClient[1]->position.x, 400.0f, 30.0f);
    EXPECT_NEAR(onClient[1]->position.y, 0.0f, 30.0f);
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// One whole cycle at frames of 0.05 s: states 2 to 9 and back to 1 after
// their delays; state 3's four volleys of four bolts 1 s apart straight
// back, state 8's eight 0.5 s apart within pi/8, the bolts red at 256;
// the tentacles fanned and swung; eight minions out one every 0.5 s, each
// removed at the far side; the engine at 2.0 while the tentacles fan and
// back to 1.0 after; the peers in step after every state change.
TEST(BossJellyfish, OneCycleOfNineStates) {
    JellyFight f(&BossTestWave::sendJellyfishConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    SoundChannel* channel = f.client->engineSound.pChannel.get();
    ASSERT_NE(channel, nullptr);
    MixerChannel* mixed = f.wave.audio->pMixer->findChannel(channel->channelId);
    ASSERT_NE(mixed, nullptr);
    const float base = mixed->rate;

    struct Entry {
        double t;
        int32_t state;
        float engine;
        Vector at;
        std::vector<Vector> reach;
        std::vector<float> tip;
    };
    std::vector<Entry> entries;
    struct Volley {
        double t;
        std::vector<float> headings;
    };
    std::vector<Volley> volleys;
    std::map<int32_t, double> released;
    std::map<int32_t, Vector> lastSeen;
    double t = 0.0;
    int32_t mark = f.wave.client->nextObjectUID - 1;
    int32_t before = f.server->state;
    double inState = f.server->timeInState;
    for (int frame = 0; frame < 760 && !(!entries.empty() && entries.back().state == BossJellyfishA::STATE_RISE);
         ++frame) {
        f.wave.step(1);
        t += JellyFight::FRAME;
        const int32_t s = f.server->state;
        if (s != 0 && (s != before || f.server->timeInState < inState)) {
            Entry e{t, s, jellyEngineFactor(f, base), f.server->position, {}, {}};
            for (auto& ref : f.server->tentacles) {
                e.reach.push_back(ref->reachPoint.value);
                e.tip.push_back(ref->tipAngle.value);
            }
            entries.push_back(e);
            EXPECT_TRUE(f.wave.inLockStep(false, false)) << s;
        }
        before = s;
        inState = f.server->timeInState;
        Volley v{t, {}};
        for (int32_t uid = mark + 1; uid < f.wave.client->nextObjectUID; ++uid)
            if (auto* bolt = dynamic_cast<BulletBolt5*>(f.wave.client->lookupObject(uid))) {
                v.headings.push_back(bolt->heading);
                EXPECT_EQ(bolt->color, 0xff0000ffu);
                EXPECT_FLOAT_EQ(bolt->speed, 256.0f);
            }
        if (!v.headings.empty()) volleys.push_back(v);
        mark = f.wave.client->nextObjectUID - 1;
        for (BasicLink* l = f.client->firstChild; l; l = l->next)
            if (auto* group = dynamic_cast<GroupDelay*>(static_cast<OqaBase*>(l)))
                for (BasicLink* m = group->firstChild; m; m = m->next)
                    if (auto* minion = dynamic_cast<JellyfishMinion*>(static_cast<OqaBase*>(m))) {
                        released.emplace(minion->objectUID, t);
                        lastSeen[minion->objectUID] = minion->position;
                    }
    }

    // The states after their delays (each may end a frame late).
    struct Expected {
        int32_t state;
        double after;
        int delays;
    };
    const Expected expected[] = {{2, 4.0, 1}, {3, 5.0, 4}, {4, 1.0, 1}, {5, 5.0, 1}, {6, 5.0, 1},
                                 {7, 4.0, 1}, {8, 5.5, 8}, {9, 1.0, 1}, {1, 4.0, 1}};
    ASSERT_EQ(entries.size(), 9u);
    double last = 0.0;
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(expected[i].state);
        EXPECT_EQ(entries[i].state, expected[i].state);
        EXPECT_GE(entries[i].t - last, expected[i].after - 1e-6);
        EXPECT_LE(entries[i].t - last, expected[i].after + expected[i].delays * JellyFight::FRAME + 1e-6);
        last = entries[i].t;
    }
    // Risen to (200, 96); back at (100, 0) from the right; swept out left.
    EXPECT_NEAR(entries[0].at.x, 200.0f, 2.0f);
    EXPECT_NEAR(entries[0].at.y, 96.0f, 2.0f);
    EXPECT_NEAR(entries[5].at.x, 100.0f, 2.0f);
    EXPECT_NEAR(entries[5].at.y, 0.0f, 2.0f);
    EXPECT_LT(entries[4].at.x, -800.0f);
    // Fanned towards y 200 in the order 1, 3, 4, 2 (x: a draw below 100
    // plus 100, 0, -100, -200), tips at pi/2; swung forward.
    const float fanFrom[] = {100.0f, -200.0f, 0.0f, -100.0f};
    const float swingY[] = {200.0f, -200.0f, 100.0f, -100.0f};
    const float swingTip[] = {0.0f, TWO_PI, 0.0f, TWO_PI};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_GE(entries[1].reach[k].x, fanFrom[k]) << k;
        EXPECT_LT(entries[1].reach[k].x, fanFrom[k] + 100.0f) << k;
        EXPECT_FLOAT_EQ(entries[1].reach[k].y, 200.0f) << k;
        EXPECT_NEAR(entries[1].tip[k], HALF_PI, 2e-3f) << k;
        EXPECT_FLOAT_EQ(entries[6].reach[k].x, 0.0f) << k;
        EXPECT_FLOAT_EQ(entries[6].reach[k].y, swingY[k]) << k;
        EXPECT_NEAR(entries[6].tip[k], swingTip[k], 4e-3f) << k;
    }
    // The engine (on the client, seconds after each change): revved while
    // fanned (states 3 and 8), idle again once it left (5, 6 and 1).
    const std::pair<size_t, float> engines[] = {{1, 2.0f}, {3, 1.0f}, {4, 1.0f}, {6, 2.0f}, {8, 1.0f}};
    for (const auto& [i, factor] : engines) EXPECT_NEAR(entries[i].engine, factor, 1e-3f) << expected[i].state;

    // Volleys: four straight back 1 s apart, then eight spread 0.5 s apart.
    ASSERT_EQ(volleys.size(), 12u);
    std::set<float> spread;
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(volleys[i].headings.size(), 4u);
        const bool bSpread = i >= 4;
        for (float h : volleys[i].headings) {
            if (bSpread) {
                EXPECT_GE(h, PI - PI / 8.0f - 2e-3f);
                EXPECT_LE(h, PI + PI / 8.0f + 2e-3f);
                spread.insert(h);
            } else {
                EXPECT_NEAR(h, PI, 2e-3f);
            }
        }
        if (i == 0 || i == 4) continue;
        const double gap = volleys[i].t - volleys[i - 1].t;
        EXPECT_GE(gap, (bSpread ? 0.5 : 1.0) - 1e-6);
        EXPECT_LE(gap, (bSpread ? 0.5 : 1.0) + JellyFight::FRAME + 1e-6);
    }
    EXPECT_GT(spread.size(), 16u);
    // The last of each kind ends its state 1 s later; the first of state 8
    // comes 2 s after the swing.
    // (Measured across the peers: a frame either way.)
    EXPECT_NEAR(entries[2].t - volleys[3].t, 1.0, 2 * JellyFight::FRAME + 1e-6);
    EXPECT_NEAR(volleys[4].t - entries[5].t, 2.0, 2 * JellyFight::FRAME + 1e-6);

    // Eight minions from the sweep on, one every 0.5 s, each gone at the far side.
    ASSERT_EQ(released.size(), 8u);
    std::vector<double> times;
    for (const auto& [uid, when] : released) times.push_back(when);
    EXPECT_NEAR(times[0], entries[3].t, 2 * JellyFight::FRAME + 1e-6);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 0.5 - 1e-6) << i;
        EXPECT_LE(times[i] - times[i - 1], 0.5 + JellyFight::FRAME + 1e-6) << i;
    }
    for (const auto& [uid, at] : lastSeen) {
        EXPECT_EQ(f.wave.client->lookupObject(uid), nullptr) << uid;
        EXPECT_EQ(f.wave.server->lookupObject(uid), nullptr) << uid;
        EXPECT_LT(at.x, -440.0f) << uid;
    }
}

// The bolts start at each tentacle's fixed fire point, half the picture's
// width ahead of its mount in the boss's frame (the stand-in picture is 16
// wide: 8 units), however far the tentacle bends.
TEST(BossJellyfish, FiresFromFixedPointsWhateverTheBend) {
    JellyFight f(&BossTestWave::sendJellyfishConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    f.wave.onServer(
        [&] { NavigatorJumpToRPC::send(f.server->navigator.get(), Vector(100.0f, 50.0f, 0.0f), 0.0f, nullptr); });
    f.wave.step(2);
    const Vector points[] = {{48.0f, 100.0f, 0.0f}, {48.0f, 0.0f, 0.0f}, {38.0f, 75.0f, 0.0f}, {38.0f, 25.0f, 0.0f}};
    for (bool bBent : {false, true}) {
        SCOPED_TRACE(bBent ? "bent" : "at rest");
        if (bBent) {
            f.wave.onServer([&] {
                for (auto& t : f.server->tentacles)
                    BossJellyfishTentacleReachRPC::send(t.get(), Vector(300.0f, -300.0f, 0.0f), 1.0f, 100.0f, 4.0f);
            });
            f.wave.step(6);
            EXPECT_NEAR(f.client->tentacles[0]->tipRadius.value, 100.0f, 0.5f);
        }
        for (size_t k = 0; k < 4; ++k) {
            BossJellyfishTentacle* t = f.server->tentacles[k].get();
            BulletBolt5* bolt = nullptr;
            f.wave.onServer([&] {
                const int32_t mark = f.wave.server->nextObjectUID;
                BossJellyfishTentacleAttackTentacleRPC::send(t, t->firePoint(), PI, 0);
                bolt = dynamic_cast<BulletBolt5*>(f.wave.server->lookupObject(mark));
            });
            ASSERT_NE(bolt, nullptr) << k;
            EXPECT_FLOAT_EQ(bolt->position.x, points[k].x) << k;
            EXPECT_FLOAT_EQ(bolt->position.y, points[k].y) << k;
            EXPECT_NEAR(bolt->heading, PI, 2e-3f) << k;
        }
        f.wave.step(1);
        EXPECT_TRUE(f.wave.inLockStep(false, false));
    }
}

// Hits through the small circle at (98, 8) and with the lightning beam's
// bit count 1.25 times (both 1.5625); each squishes at a pitch offset of
// -0.5 to -0.25 on the client. The killing blow squishes not; the death
// leaves an atom and ten coins, a satellite where it died, no enemy bullet,
// 100 bubbles on the client only, and takes the tentacles and minions along.
TEST(BossJellyfish, HitsThroughEitherCircleAndDeath) {
    JellyFight f(&BossTestWave::sendJellyfishConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    std::vector<CollisionCircle*> circles;
    for (BasicLink* l = f.server->collisionCircles.firstChild; l; l = l->next)
        circles.push_back(static_cast<CollisionCircle*>(static_cast<OqaBase*>(l)));
    ASSERT_EQ(circles.size(), 2u);
    struct Hit {
        size_t circle;
        int32_t type;
        int32_t damage;
    };
    const Hit hits[] = {{0, 0, 1000}, {1, 0, 1250}, {0, 4, 1250}, {1, 4, 1562}, {0, 8, 1000}};
    int squishes = 0;
    for (const Hit& h : hits) {
        SCOPED_TRACE(testing::Message() << h.circle << " " << h.type);
        const int32_t hp = f.server->hitPoints;
        f.wave.onServer([&] {
            f.server->takeDamage(nullptr, nullptr, 1000, h.type, false, circles[h.circle], f.server->position);
        });
        // Past the squishes' 0.1 s between plays.
        f.wave.step(3);
        EXPECT_EQ(hp - f.server->hitPoints, h.damage);
        EXPECT_EQ(f.client->hitPoints, f.server->hitPoints);
        ASSERT_EQ(f.groupStarts(L"impactSquishes"), ++squishes);
        EXPECT_GE(f.groupRates(L"impactSquishes").back(), 0.5f);
        EXPECT_LE(f.groupRates(L"impactSquishes").back(), 0.75f);
    }
    // Bolts in flight from (100, 0) and the minions out.
    f.wave.onServer(
        [&] { NavigatorJumpToRPC::send(f.server->navigator.get(), Vector(100.0f, 0.0f, 0.0f), 0.0f, nullptr); });
    f.wave.step(2);
    f.wave.onServer([&] {
        BossJellyfishTentacle* t = f.server->tentacles[0].get();
        BossJellyfishTentacleAttackTentacleRPC::send(t, t->firePoint(), PI, 1);
        f.server->gotoState(BossJellyfishA::STATE_SWEEP, 0.0);
    });
    f.wave.step(12);
    ASSERT_FALSE(JellyFight::inLayer<BulletBolt5>(f.wave.client, LAYER_ENEMY_BULLETS).empty());
    JellyfishMinion* minion = anyJellyMinion(f.server);
    ASSERT_NE(minion, nullptr);
    std::vector<int32_t> parts = {f.server->objectUID, f.server->pParts->objectUID, minion->objectUID};
    for (auto& t : f.server->tentacles) parts.push_back(t->objectUID);
    const size_t pickUps = JellyFight::inLayer<OqaBase>(f.wave.server, LAYER_COLLECTIBLES).size();
    const size_t bubbles = JellyFight::inLayer<AirBubbleEmitter>(f.wave.client, LAYER_EFFECTS_FRONT).size();
    const Vector at = f.server->position;
    f.wave.onServer([&] { f.server->takeDamage(nullptr, nullptr, 200000, 0, false, circles[0], at); });
    // The server's satellite where the boss died, before it drifts.
    auto satellites = JellyFight::inLayer<Satellite>(f.wave.server, LAYER_SATELLITES);
    ASSERT_EQ(satellites.size(), 2u);
    EXPECT_NEAR(satellites[1]->position.x, at.x, 0.25f);
    EXPECT_NEAR(satellites[1]->position.y, at.y, 0.25f);
    f.wave.step(2);
    EXPECT_EQ(f.groupStarts(L"impactSquishes"), squishes);
    for (int32_t uid : parts) {
        EXPECT_EQ(f.wave.server->lookupObject(uid), nullptr) << uid;
        EXPECT_EQ(f.wave.client->lookupObject(uid), nullptr) << uid;
    }
    EXPECT_EQ(JellyFight::inLayer<OqaBase>(f.wave.server, LAYER_COLLECTIBLES).size() - pickUps, 11u);
    EXPECT_TRUE(JellyFight::inLayer<OqaBase>(f.wave.server, LAYER_ENEMY_BULLETS).empty());
    EXPECT_TRUE(JellyFight::inLayer<OqaBase>(f.wave.client, LAYER_ENEMY_BULLETS).empty());
    EXPECT_EQ(JellyFight::inLayer<Satellite>(f.wave.client, LAYER_SATELLITES).size(), 2u);
    auto emitters = JellyFight::inLayer<AirBubbleEmitter>(f.wave.client, LAYER_EFFECTS_FRONT);
    ASSERT_EQ(emitters.size() - bubbles, 1u);
    EXPECT_EQ(emitters.back()->getChildCount(), 100u);
    EXPECT_TRUE(JellyFight::inLayer<AirBubbleEmitter>(f.wave.server, LAYER_EFFECTS_FRONT).empty());
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// A client joining mid-sweep copies the state, the counter, the tentacles
// and their shapes, and makes the next volleys under the server's UIDs.
TEST(BossJellyfishNet, LateJoinerFollowsTheFight) {
    JellyFight f(&BossTestWave::sendJellyfishConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    ASSERT_GT(f.stepUntilState(BossJellyfishA::STATE_SWEEP, 400), 0);
    f.wave.step(30);
    ASSERT_NE(anyJellyMinion(f.server), nullptr);
    GameClient* late = f.wave.joinLateClient();
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(f.wave.inLockStep(false, false));
    auto* copy = GameRig::twin<BossJellyfishA>(late, f.server->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->state, BossJellyfishA::STATE_SWEEP);
    EXPECT_EQ(copy->stateGoto, f.server->stateGoto);
    EXPECT_NEAR(copy->timeInState, f.server->timeInState, 0.01);
    EXPECT_EQ(copy->volleyCounter, 4);
    ASSERT_NE(copy->pParts.get(), nullptr);
    EXPECT_EQ(copy->pParts->objectUID, f.server->pParts->objectUID);
    for (size_t k = 0; k < 4; ++k) {
        BossJellyfishTentacle* mine = f.server->tentacles[k].get();
        BossJellyfishTentacle* theirs = copy->tentacles[k].get();
        ASSERT_NE(theirs, nullptr) << k;
        EXPECT_EQ(theirs->objectUID, mine->objectUID) << k;
        EXPECT_EQ(theirs->getParentObject(), copy->pParts.get()) << k;
        EXPECT_NEAR(theirs->baseAngle, mine->baseAngle, 2e-3f) << k;
        EXPECT_NEAR(theirs->wigglePhase, mine->wigglePhase, 5e-3f) << k;
        EXPECT_NEAR(theirs->reachPoint.to.x, mine->reachPoint.to.x, 0.1f) << k;
        EXPECT_NEAR(theirs->tipAngle.to, mine->tipAngle.to, 2e-3f) << k;
    }
    // Frame by frame to the end of the spread volleys: the joiner makes what
    // the server makes, under the same UIDs.
    int bolts = 0;
    for (int i = 0; i < 400 && f.server->state != BossJellyfishA::STATE_LEAVE_AGAIN; ++i) {
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        f.wave.step(1);
        const JellyFight::Counts made = JellyFight::madeAbove(f.wave.server, mark);
        ASSERT_EQ(JellyFight::madeAbove(late, mark), made) << i;
        if (made.count(JellyFight::nameOf(BulletBolt5::classRecord)))
            bolts += made.at(JellyFight::nameOf(BulletBolt5::classRecord));
    }
    EXPECT_EQ(bolts, 32);
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// A hostile host's states on a client: a tentacle reference naming a chick
// or the parts container, or a parts container naming a tentacle, is
// malformed.
TEST(BossJellyfishNet, HostileStatesAreMalformed) {
    enum Target { CHICK, PARTS, TENTACLE };
    struct Case {
        const char* what;
        int reference;  // 0 to 3: a tentacle; 4: the parts container
        Target target;
        const char* log;
    };
    const Case cases[] = {
        {"tentacle 1 naming a chick", 0, CHICK, "Pointer to an object of the wrong class."},
        {"tentacle 4 naming the parts", 3, PARTS, "Pointer to an object of the wrong class."},
        {"parts naming a tentacle", 4, TENTACLE, "Pointer to an object of the wrong class."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JellyFight f(&BossTestWave::sendJellyfishConstruct, 1.0f);
        ASSERT_TRUE(f.start());
        ChickMinion* chick = nullptr;
        f.wave.onServer([&] {
            chick = createInOrder<ChickMinion>(new ChickMinion(),
                                               GameRig::controllerOf(f.wave.server)->getLayer(LAYER_ENEMIES),
                                               [](ChickMinion* m) { ChickConstructRPC::send(m); });
        });
        f.wave.step(1);
        ASSERT_NE(chick, nullptr);
        OqaBase* named = c.reference < 4 ? static_cast<OqaBase*>(f.server->tentacles[c.reference].get())
                                         : f.server->pParts.get();
        // The writer names each object by its UID.
        const int32_t kept = named->objectUID;
        switch (c.target) {
            case CHICK: named->objectUID = chick->objectUID; break;
            case PARTS: named->objectUID = f.server->pParts->objectUID; break;
            case TENTACLE: named->objectUID = f.server->tentacles[0]->objectUID; break;
        }
        Packet state(PACKET_NETWORK);
        f.wave.onServer([&] { f.wave.server->sendCopyObject(f.server, &state); });
        named->objectUID = kept;
        EXPECT_FALSE(RolePair::deliver(state, f.wave.client));
        EXPECT_EQ(f.wave.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(f.wave.readLog().find(c.log), std::string::npos);
    }
}

// A hostile host's tentacle records on a client: a reach without a
// positive speed is malformed and changes nothing; a shot of an unknown mode
// is an unturned bolt. A wiggle phase far out of range wraps.
TEST(BossJellyfishNet, HostileTentacleRecords) {
    struct Case {
        const char* what;
        bool bReach;
        float speed;
        int32_t mode;
        bool bMalformed;
    };
    const Case cases[] = {
        {"reach at no speed", true, 0.0f, 0, true},
        {"reach at a negative speed", true, -2.0f, 0, true},
        {"shot of mode 7", false, 0.0f, 7, false},
        {"shot of mode INT_MIN", false, 0.0f, INT_MIN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JellyFight f(&BossTestWave::sendJellyfishConstruct, 1.0f);
        ASSERT_TRUE(f.start());
        BossJellyfishTentacle* t = f.server->tentacles[0].get();
        const float target = f.client->tentacles[0]->tipRadius.to;
        const int32_t mark = f.wave.client->nextObjectUID - 1;
        Packet hostile(PACKET_NETWORK);
        f.wave.onServer([&] {
            if (c.bReach) {
                BossJellyfishTentacleReachRPC call(t, Vector(), 1.0f, 10.0f, c.speed);
                f.wave.server->queueRPC(&call, &hostile);
            } else {
                BossJellyfishTentacleAttackTentacleRPC call(t, Vector(10.0f, 0.0f, 0.0f), 1.0f, c.mode);
                f.wave.server->queueRPC(&call, &hostile);
            }
        });
        EXPECT_EQ(RolePair::deliver(hostile, f.wave.client), !c.bMalformed);
        const JellyFight::Counts made = JellyFight::madeAbove(f.wave.client, mark);
        if (c.bMalformed) {
            EXPECT_EQ(f.wave.client->exitReason, NetRole::EXIT_MALFORMED);
            EXPECT_FLOAT_EQ(f.client->tentacles[0]->tipRadius.to, target);
            EXPECT_TRUE(made.empty());
            continue;
        }
        ASSERT_EQ(made, (JellyFight::Counts{{JellyFight::nameOf(BulletBolt5::classRecord), 1}}));
        auto* bolt = dynamic_cast<BulletBolt5*>(f.wave.client->lookupObject(mark + 1));
        ASSERT_NE(bolt, nullptr);
        EXPECT_FLOAT_EQ(bolt->heading, 1.0f);
        EXPECT_FLOAT_EQ(bolt->position.x, 10.0f);
    }
    SCOPED_TRACE("wiggle phase 60000");
    JellyFight f(&BossTestWave::sendJellyfishConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    f.server->tentacles[2]->wigglePhase = 60000.0f;
    Packet state(PACKET_NETWORK);
    f.wave.onServer([&] { f.wave.server->sendCopyObject(f.server->tentacles[2].get(), &state); });
    f.server->tentacles[2]->wigglePhase = 1.0f;
    EXPECT_TRUE(RolePair::deliver(state, f.wave.client));
    EXPECT_FLOAT_EQ(f.client->tentacles[2]->wigglePhase, 60000.0f);
    f.wave.step(1);
    EXPECT_GE(f.client->tentacles[2]->wigglePhase, 0.0f);
    EXPECT_LT(f.client->tentacles[2]->wigglePhase, TWO_PI);
}

// Bare bodies, fights and tentacles spawned and copied on a client, then
// ticked, shot from and removed: nothing crashes.
TEST(BossJellyfishNet, BareBossesAndTentaclesSpawnedAndCopied) {
    JellyFight f(&BossTestWave::sendJellyfishConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    std::vector<Enemy*> bare;
    f.wave.onServer([&] {
        OqaBase* enemies = GameRig::controllerOf(f.wave.server)->getLayer(LAYER_ENEMIES);
        for (Enemy* e : {static_cast<Enemy*>(new BossJellyfish()), static_cast<Enemy*>(new BossJellyfishA()),
                         static_cast<Enemy*>(new BossJellyfishTentacle())}) {
            f.wave.server->registerObject(e, 0);
            enemies->addChild(e);
            bare.push_back(e);
        }
    });
    f.wave.step(3);
    for (Enemy* e : bare) ASSERT_NE(GameRig::twin<Enemy>(f.wave.client, e->objectUID), nullptr);
    auto* copy = GameRig::twin<BossJellyfishA>(f.wave.client, bare[1]->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pParts.get(), nullptr);
    EXPECT_EQ(copy->tentacles[0].get(), nullptr);
    auto* tentacle = static_cast<BossJellyfishTentacle*>(bare[2]);
    f.wave.onServer([&] {
        BossJellyfishTentacleReachRPC::send(tentacle, Vector(10.0f, 10.0f, 0.0f), 1.0f, 5.0f, 2.0f);
        BossJellyfishTentacleAttackTentacleRPC::send(tentacle, tentacle->firePoint(), PI, 1);
        for (Enemy* e : bare) e->takeDamage(nullptr, nullptr, 1000, 4, false, nullptr, e->position);
    });
    f.wave.step(10);
    f.wave.onServer([&] {
        for (Enemy* e : bare) e->requestDelete();
    });
    f.wave.step(2);
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}
