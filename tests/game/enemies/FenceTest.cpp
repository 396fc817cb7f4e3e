// The electric fence between two posts in a local game: how it is made on
// both peers, its on/off cycle and warning, the burn of the players' circles
// in its arc, its death with a post, the spark, a late joiner and what a
// hostile host may send.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "HazardRig.h"
#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "game/effects/EffectQuadStrip.h"
#include "game/effects/EffectSkinSource.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/effects/LoopingSound.h"
#include "game/enemies/FenceRPCs.h"
#include "game/framework/GameResource.h"
#include "game/framework/ResourceLookup.h"
#include "support/ConstructCallsForgotten.h"

namespace {

// Per case, a fresh server and client rig gets two posts and a fence between them, and both peers
// are stepped frame by frame. The server's fence is then compared with the client's copy, which is
// found by its object id. The posts are stepped before the fence is made between them, and the
// fence is stepped before its twin is looked up. Server objects are changed through onServer, and
// the outcome is read from states, recorded hits, sound starts and lookups by id. The last test
// instead writes a bad packet by hand and expects the client to exit with the malformed reason.
int circleLinks(GameObject* owner) {
    int n = 0;
    for (BasicLink* link = owner->collisionCircles.firstChild; link; link = link->next) ++n;
    return n;
}

}  // namespace

// One loop checks the values that the server's fence and its twin must share. The placing of the
// two end visuals is checked on the twin alone, after the loop.
TEST(Fence, MadeAlikeOnBothPeers) {
    struct Case {
        int detail;
        int knots;
    };
    const Case cases[] = {{1, 16}, {0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        HazardRig h;
        // Set before the posts and the fence are made, because the expected knot count of the arc
        // depends on it: 16 at detail 1, 8 at detail 0.
        GLOBAL->config.detailLevel = c.detail;
        Barrier5A3* a = h.post(-200.0f, 100.0f);
        Barrier5A3* b = h.post(200.0f, 100.0f);
        h.rig.step(2);
        Fence* f = h.fence(a, b, 4.0, 2.0, 1.0);
        h.rig.step(3);
        Fence* twin = h.rig.twinOnClient(f);
        ASSERT_NE(twin, nullptr);
        for (Fence* copy : {f, twin}) {
            EXPECT_FALSE(copy->bCountedInStatistics);
            EXPECT_TRUE(copy->bBlocksWaveEnd);
            EXPECT_EQ(copy->hitPoints, 0);
            EXPECT_EQ(copy->points, 0);
            EXPECT_EQ(circleLinks(copy), 0);
            // Each copy must point at the posts of its own peer, so the expected post is looked up
            // by id in that peer's role. The cast gives both branches of the conditional one
            // common pointer type.
            NetRole* role = copy == f ? static_cast<NetRole*>(h.rig.server) : h.rig.client;
            EXPECT_EQ(copy->endPoint1.get(), GameRig::twin<Enemy>(role, a->objectUID));
            EXPECT_EQ(copy->endPoint2.get(), GameRig::twin<Enemy>(role, b->objectUID));
            ASSERT_NE(copy->arc(), nullptr);
            EXPECT_TRUE(copy->bOwnsSkin);
            EXPECT_EQ(copy->arc()->numKnots, c.knots);
            EXPECT_EQ(copy->arc()->jitterStyle, 1);
            EXPECT_EQ(copy->arc()->taper, 0.25f);
            EXPECT_EQ(copy->arc()->pSourceSkin, findEffectQuad(L"electroBeam1:4"));
            EXPECT_EQ(copy->warningBeam.color, 0xFFFF00FFu);
            EXPECT_EQ(copy->warningBeam.strip()->scrollSpeed, -0.25f);
            EXPECT_EQ(copy->endPoint1Visual.pSkin, findGameResource<Skin>(L"fenceEndpoint:0"));
            EXPECT_EQ(copy->endPoint2Visual.pSkin, findGameResource<Skin>(L"fenceEndpoint:0"));
            // 400 between the posts less two insets of 32, from 32 right of the first.
            EXPECT_EQ(copy->beamLength, 336.0f);
            EXPECT_EQ(copy->position, Vector(-168.0f, 100.0f));
            EXPECT_EQ(copy->rotation.z, 0.0f);
        }
        // The visuals sit at the inset ends of the beam, not on the posts: -200 + 32 = -168 and
        // 200 - 32 = 168. The second one is turned by half a circle.
        EXPECT_EQ(twin->endPoint1Visual.position, Vector(-168.0f, 100.0f));
        EXPECT_EQ(twin->endPoint2Visual.position, Vector(168.0f, 100.0f));
        EXPECT_FLOAT_EQ(twin->endPoint2Visual.rotation.z, 3.14159265f);
        EXPECT_TRUE(h.rig.inLockStep());
    }
}

TEST(Fence, CycleOnBothPeers) {
    struct Sample {
        double at;
        int32_t state;
    };
    struct Case {
        const char* name;
        double onTime, offTime, startDelay;
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        {"a row's second fence", 4.0, 2.0, 1.0, {{0.5, 0}, {1.5, 1}, {4.9, 1}, {5.5, 0}, {6.9, 0}, {7.5, 1}}},
        {"start delay 0", 4.0, 2.0, 0.0, {{0.1, 1}, {3.9, 1}, {4.5, 0}, {6.5, 1}}},
        {"on time 999", 999.0, 1.0, 0.0, {{0.1, 1}, {5.0, 1}, {9.9, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HazardRig h;
        Barrier5A3* a = h.post(-200.0f, 100.0f);
        Barrier5A3* b = h.post(200.0f, 100.0f);
        h.rig.step(2);
        Fence* f = h.fence(a, b, c.onTime, c.offTime, c.startDelay);
        h.rig.step(1);
        Fence* twin = h.rig.twinOnClient(f);
        ASSERT_NE(twin, nullptr);
        // Begins at one frame, not zero, because one step has already run since the fence was
        // made. The samples of a case must be in rising order, as this clock is not reset between
        // them.
        double t = GameRig::FRAME;
        for (const Sample& s : c.samples) {
            while (t < s.at) {
                h.rig.step(1);
                t += GameRig::FRAME;
            }
            SCOPED_TRACE(s.at);
            EXPECT_EQ(f->state, s.state);
            EXPECT_EQ(twin->state, s.state);
            // The hum holds while on and only then.
            EXPECT_EQ(twin->loopingSound != nullptr, s.state == 1);
            // The server's copy holds no looping sound in either state; the hum belongs to the
            // client's copy.
            EXPECT_EQ(f->loopingSound, nullptr);
        }
    }
}

TEST(Fence, WarningBeforeSwitchOn) {
    // Start delay 0: the timer starts at -1 and the fence is on at once.
    {
        HazardRig h;
        Barrier5A3* a = h.post(-200.0f, 100.0f);
        Barrier5A3* b = h.post(200.0f, 100.0f);
        h.rig.step(2);
        Fence* f = h.fence(a, b, 4.0, 2.0, 0.0);
        // Read before a step has run, so these values come from the construction itself. The timer
        // holds the wait less one second of warning: 0 - 1 = -1.
        EXPECT_EQ(f->warningTimer, -1.0);
        EXPECT_EQ(f->state, 1);
        h.rig.step(1);
        Fence* twin = h.rig.twinOnClient(f);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->warningTimer, -1.0);
        EXPECT_EQ(twin->state, 1);
    }
    // Off for 2 s: the warning shows for the last second only; off for 0.5 s: all the time.
    struct Case {
        double offTime;
        // Frames of the off phase before the warning begins. An off time of 2 s leaves 2 - 1 = 1 s
        // without it, which is 50 frames; 0.5 s is shorter than the warning, so none are left.
        int framesWithout;
    };
    const Case cases[] = {{2.0, 50}, {0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offTime);
        HazardRig h;
        Barrier5A3* a = h.post(-200.0f, 100.0f);
        Barrier5A3* b = h.post(200.0f, 100.0f);
        h.rig.step(2);
        // The short on time of 0.2 s brings the first real off phase quickly. That phase is the
        // one measured, since with a start delay of 0 there is no off phase before it.
        Fence* f = h.fence(a, b, 0.2, c.offTime, 0.0);
        h.rig.step(1);
        Fence* twin = h.rig.twinOnClient(f);
        ASSERT_NE(twin, nullptr);
        while (twin->state != 0) h.rig.step(1);
        int off = 0, without = 0;
        while (twin->state == 0) {
            ++off;
            // A timer above zero means the warning has not begun yet.
            if (twin->warningTimer > 0.0) ++without;
            h.rig.step(1);
        }
        EXPECT_NEAR(off, c.offTime / GameRig::FRAME, 2);
        EXPECT_NEAR(without, c.framesWithout, 2);
        // The tolerance of 2 frames above would let a short gap through, so the case without a gap
        // is also checked for exactly zero.
        if (c.framesWithout == 0) {
            EXPECT_EQ(without, 0);
        }
    }
}

// Times of 0 are raised to 0.001 s, which is far shorter than a frame. The state must still change
// exactly once per step; two changes in one step would bring back the old state and fail the
// comparison with the state before it.
TEST(Fence, ZeroTimesChangeOncePerFrame) {
    HazardRig h;
    Barrier5A3* a = h.post(-200.0f, 100.0f);
    Barrier5A3* b = h.post(200.0f, 100.0f);
    h.rig.step(2);
    Fence* f = h.fence(a, b, 0.0, 0.0, 0.0);
    EXPECT_EQ(f->onTime, 0.001);
    EXPECT_EQ(f->offTime, 0.001);
    h.rig.step(1);
    Fence* twin = h.rig.twinOnClient(f);
    ASSERT_NE(twin, nullptr);
    for (int frame = 0; frame < 6; ++frame) {
        const int32_t before = f->state;
        h.rig.step(1);
        EXPECT_NE(f->state, before) << frame;
        EXPECT_EQ(twin->state, f->state) << frame;
    }
}

// A probe of radius 10 records the hits it takes. The arc lies along y 100, so a probe 9 away is
// touched and one 12 away is not. The other cases keep the probe in the arc's path and change one
// condition at a time.
TEST(Fence, BurnsPlayerCirclesInTheArc) {
    struct Case {
        const char* name;
        float x, y;
        std::function<void(HitProbe*)> spoil;
        bool bOn;
        int hitsPerFrame;
    };
    const Case cases[] = {
        {"in the arc", 0.0f, 100.0f, nullptr, true, 1},
        {"touching from beside", 0.0f, 109.0f, nullptr, true, 1},
        {"beside the arc", 0.0f, 112.0f, nullptr, true, 0},
        {"the fence off", 0.0f, 100.0f, nullptr, false, 0},
        {"passive", 0.0f, 100.0f, [](HitProbe* p) { p->circle()->bPassive = true; }, true, 0},
        {"disabled", 0.0f, 100.0f, [](HitProbe* p) { p->circle()->bEnabled = false; }, true, 0},
        {"intangible ship", 0.0f, 100.0f, [](HitProbe* p) { p->bIntangible = true; }, true, 0},
        {"off screen", 500.0f, 100.0f, nullptr, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HazardRig h;
        // The second post is off screen, so the arc runs out to x 668.
        Barrier5A3* a = h.post(-200.0f, 100.0f);
        // An arc this long also covers x 500, so the probe in the off screen case is within its
        // reach. Its lack of hits therefore comes from being outside the field, not from the arc
        // ending before it.
        Barrier5A3* b = h.post(700.0f, 100.0f);
        HitProbe* p = h.probe(c.x, c.y, 10.0f);
        h.rig.step(2);
        HitProbe* twin = h.rig.twinOnClient(p);
        ASSERT_NE(twin, nullptr);
        // Only the server's probe is changed here, yet the twin must go without hits too.
        if (c.spoil) h.rig.onServer([&] { c.spoil(p); });
        // A start delay of 100 s keeps the fence off through the six frames of this test.
        h.fence(a, b, 999.0, 1.0, c.bOn ? 0.0 : 100.0);
        h.rig.step(1);
        // Hits from the first frame are dropped, so that the count covers exactly the five steps
        // that follow, on both peers.
        p->hits.clear();
        twin->hits.clear();
        h.rig.step(5);
        for (HitProbe* copy : {p, twin}) {
            ASSERT_EQ(copy->hits.size(), static_cast<size_t>(5 * c.hitsPerFrame));
            for (const HitProbe::Hit& hit : copy->hits) {
                EXPECT_EQ(hit.amount, 1000);
                EXPECT_EQ(hit.type, 4);
                EXPECT_EQ(hit.at.y, 100.0f);
            }
        }
        // Left out for the probe at y 109, whose centre is off the arc's line. With the centre on
        // it the edge comes a full radius earlier: the arc starts at -168, the centre is 168
        // further on, and 168 - 10 = 158. Counted from the post at -200 this gives -42.
        if (c.hitsPerFrame > 0 && c.y == 100.0f) {
            // The distance along the arc (158 to the circle's edge) from the first post.
            EXPECT_EQ(p->hits[0].at.x, -42.0f);
            EXPECT_EQ(twin->hits[0].at.x, -42.0f);
        }
    }
}

TEST(Fence, PostDeletedKillsItInThatTick) {
    for (int which : {1, 2}) {
        SCOPED_TRACE(which);
        HazardRig h;
        Barrier5A3* a = h.post(-200.0f, 100.0f);
        Barrier5A3* b = h.post(200.0f, 100.0f);
        h.rig.step(2);
        Fence* f = h.fence(a, b, 4.0, 2.0, 0.0);
        h.rig.step(3);
        // Kept before the deletion, because afterwards the fence can be asked for by id but not
        // through its pointer.
        const int32_t uid = f->objectUID;
        ASSERT_NE(h.rig.client->lookupObject(uid), nullptr);
        h.rig.onServer([&] { (which == 1 ? a : b)->requestDelete(); });
        // A single step has to remove the fence on both peers, whichever of its posts was deleted.
        h.rig.step(1);
        EXPECT_EQ(h.rig.server->lookupObject(uid), nullptr);
        EXPECT_EQ(h.rig.client->lookupObject(uid), nullptr);
        h.rig.step(2);
        EXPECT_TRUE(h.rig.inLockStep());
    }
}

// The spark is provoked by deleting the second post. The field reaches from -400 to 400, so a post
// at 500 puts its beam end at 500 - 32 = 468, outside, and one at -500 does the same on the left.
TEST(Fence, SparkOnlyWhenOnWithBothEndsInTheField) {
    struct Case {
        const char* name;
        float x1, x2;
        double startDelay;
        int sparks;
    };
    const Case cases[] = {
        {"on, both ends in the field", -200.0f, 200.0f, 0.0, 1},
        {"off", -200.0f, 200.0f, 10.0, 0},
        {"on, far end past the right edge", -200.0f, 500.0f, 0.0, 0},
        {"on, start past the left edge", -500.0f, 200.0f, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HazardRig h;
        Barrier5A3* a = h.post(c.x1, 100.0f);
        Barrier5A3* b = h.post(c.x2, 100.0f);
        h.rig.step(2);
        h.fence(a, b, 999.0, 1.0, c.startDelay);
        h.rig.step(3);
        Sound* spark = findSoundResource(L"electricSpark1");
        // Counted after the fence has run for three frames, so that sounds started earlier do not
        // enter the difference.
        const int before = h.rig.soundStarts(spark);
        h.rig.onServer([&] { b->requestDelete(); });
        h.rig.step(2);
        EXPECT_EQ(h.rig.soundStarts(spark) - before, c.sparks);
    }
}

TEST(Fence, LateJoinerToHalfPrecision) {
    HazardRig h;
    Barrier5A3* a = h.post(-200.0f, 100.0f);
    Barrier5A3* b = h.post(200.0f, 50.0f);
    h.rig.step(2);
    Fence* f = h.fence(a, b, 4.1, 2.2, 0.0, 32.3f);
    h.rig.step(10);
    GameClient* late = h.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joined = GameRig::twin<Fence>(late, f->objectUID);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->state, f->state);
    EXPECT_EQ(joined->endPoint1.get(), GameRig::twin<Enemy>(late, a->objectUID));
    EXPECT_EQ(joined->endPoint2.get(), GameRig::twin<Enemy>(late, b->objectUID));
    // The joiner gets these numbers as half floats, cut down and not rounded to the nearest.
    // Between 32 and 64 the steps are 1/32: 0.3 is 9.6 steps, 9 are kept, and 32 + 9/32 =
    // 32.28125. In the same way 4.1 keeps 25 steps of 1/256 and 2.2 keeps 102 steps of 1/512.
    EXPECT_EQ(joined->endInset, 32.28125f);
    EXPECT_EQ(joined->onTime, 4.09765625);
    EXPECT_EQ(joined->offTime, 2.19921875);
    h.rig.step(1);
    // The joiner's inset is 0.01875 smaller at both ends, which makes its beam about 0.0375
    // longer. The tolerance of 0.05 is just wide enough for that.
    EXPECT_NEAR(joined->beamLength, f->beamLength, 0.05f);
    EXPECT_TRUE(h.rig.inLockStep(false));
}

TEST(FenceMalformed, HostValuesOnAClient) {
    struct Case {
        const char* name;
        std::function<void(GameRig&, Fence*, Enemy*, Packet&)> write;
        const char* reason;
    };
    // Returns a writer for a construct call with the given numbers; a null end point stands for
    // the post handed in later. The inner lambda captures by value because it outlives this call.
    auto call = [](Enemy* first, Enemy* second, float inset, double on, double off, double start) {
        return [=](GameRig& rig, Fence* f, Enemy* post, Packet& p) {
            FenceConstructRPC rpc(f, first ? first : post, second ? second : post, inset, on, off, start, 1.0f);
            rig.server->queueRPC(&rpc, &p);
        };
    };
    const Case cases[] = {
        {"ending at itself",
         [](GameRig& rig, Fence* f, Enemy* post, Packet& p) {
             FenceConstructRPC rpc(f, post, f, 32.0f, 4.0, 2.0, 0.0, 1.0f);
             rig.server->queueRPC(&rpc, &p);
         },
         "end at itself"},
        {"an end point that is a navigator",
         [](GameRig& rig, Fence* f, Enemy* post, Packet& p) {
             FenceConstructRPC rpc(f, post, post, 32.0f, 4.0, 2.0, 0.0, 1.0f);
             // The call is built with proper posts and one end point is then replaced. This must
             // happen before queueRPC, which writes the arguments into the packet.
             std::get<1>(rpc.arguments) = post->navigator.get();
             rig.server->queueRPC(&rpc, &p);
         },
         "wrong class"},
        {"a negative on time", call(nullptr, nullptr, 32.0f, -1.0, 2.0, 0.0), "not a time in seconds"},
        {"a negative off time", call(nullptr, nullptr, 32.0f, 1.0, -2.0, 0.0), "not a time in seconds"},
        {"a negative start delay", call(nullptr, nullptr, 32.0f, 1.0, 2.0, -0.5), "not a time in seconds"},
        {"an inset past the half floats",
         [](GameRig& rig, Fence* f, Enemy* post, Packet& p) {
             FenceConstructRPC rpc(f, post, post, 32.0f, 4.0, 2.0, 0.0, 1.0f);
             // Queued first, so that the bytes to spoil are already in the packet. Five half
             // floats take 10 bytes, which puts the inset at 10 and 9 bytes from the end.
             rig.server->queueRPC(&rpc, &p);
             // inset, on, off, start, scale: the inset ends 8 bytes before the end.
             p.buffer[p.usedLength() - 10] = 0xFF;
             // Low byte first, the two bytes read 0x7FFF. All exponent bits are set, so this is
             // not a finite half float.
             p.buffer[p.usedLength() - 9] = 0x7F;
         },
         "bad half float"},
        {"a state whose end point is the fence",
         [](GameRig& rig, Fence* f, Enemy*, Packet& p) {
             // The server's fence is bent just long enough to write its state, then gets its real
             // end point back, since the server goes on stepping with it afterwards.
             Enemy* kept = f->endPoint2.get();
             f->endPoint2.set(f);
             rig.server->sendCopyObject(f, &p);
             f->endPoint2.set(kept);
         },
         "end at itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HazardRig h;
        Barrier5A3* a = h.post(-200.0f, 100.0f);
        Barrier5A3* b = h.post(200.0f, 100.0f);
        h.rig.step(2);
        Fence* f = h.fence(a, b, 4.0, 2.0, 1.0);
        h.rig.step(3);
        ASSERT_NE(h.rig.twinOnClient(f), nullptr);
        Packet hostile(PACKET_NETWORK);
        h.rig.onServer([&] { c.write(h.rig, f, a, hostile); });
        // The client already built this fence during the steps above, while most of these packets
        // construct the same object once more. Hence this runs before the delivery.
        forgetConstructCalls(*h.rig.client);
        EXPECT_FALSE(RolePair::deliver(hostile, h.rig.client));
        EXPECT_EQ(h.rig.client->exitReason, NetRole::EXIT_MALFORMED);
        // The exit reason is the same in every case, so the log text is what shows that the
        // intended check refused the packet.
        EXPECT_NE(h.rig.readLog().find(c.reason), std::string::npos) << h.rig.readLog();
        // Both peers must still be able to run on after the client has given up.
        h.rig.step(3);
    }
}
