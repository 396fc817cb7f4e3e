// Electricity arcs in a local game: the construct call on every peer, the
// life and its phases, the server's beam test against the players' side,
// the end of life or of the anchor, the sweep, the picture and the loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "fx/InterpolatedValue.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletElectricityArc.h"
#include "game/projectiles/BulletElectricityArcBeam1.h"
#include "game/projectiles/BulletElectricityArcBeam2b.h"
#include "game/projectiles/BulletElectricityArcRPCs.h"
#include "game/projectiles/BulletElectricityArcVariant.h"
#include "game/projectiles/BulletElectricityArcVariantBeam2b.h"
#include "game/projectiles/BulletElectricityArcVariantRPCs.h"
#include "TimedBeamRig.h"

namespace {


// Fires an arc from the rig's anchor on the server. The rate is lives per second, so 0.25 means a
// life of 4 s; the fraction is the share of that life spent fading at each end, 0.2 s for 0.05.
// make() already runs the first frame, which the frame counts in these tests include.
template <class T = BulletElectricityArcBeam1>
T* fireArc(TimedBeamRig& beams, const Vector& at, float angle, double rate, double fraction) {
    return beams.make<T>([&](T* arc) { arc->construct(beams.anchor, at, 3.0f, angle, rate, fraction); });
}

}  // namespace

TEST(BulletElectricityArc, KindsAndRecords) {
    // Comes first because the resources compared below are looked up through OQA, which the rig
    // provides.
    GameRig rig{fullGame()};
    rig.addDataSetStubs(4);
    EXPECT_EQ(BulletElectricityArcConstructRPC::classRecord.classID, hashClassName(L"RPC_BulletElectricityArc_construct"));
    EXPECT_EQ(BulletElectricityArcVariantConstructRPC::classRecord.classID,
              hashClassName(L"RPC_BulletElectricityArcVariant_construct"));
    struct Case {
        RuntimeClass* record;
        const wchar_t* name;
    };
    for (const Case& c : {Case{&BulletElectricityArc::classRecord, L"BulletElectricityArc"},
                          Case{&BulletElectricityArcVariant::classRecord, L"BulletElectricityArcVariant"},
                          Case{&BulletElectricityArcBeam1::classRecord, L"BulletElectricityArcBeam1"},
                          Case{&BulletElectricityArcBeam2b::classRecord, L"BulletElectricityArcBeam2b"},
                          Case{&BulletElectricityArcVariantBeam2b::classRecord, L"BulletElectricityArcVariantBeam2b"}}) {
        EXPECT_EQ(c.record->classID, hashClassName(c.name));
        EXPECT_NE(c.record->factory, nullptr);
    }
    // The values that set one kind apart from another. Lengths and thicknesses are given before
    // scaling.
    struct Kind {
        BulletElectricityArc* arc;
        const wchar_t* sound;
        float soundRate;
        const wchar_t* refQuad;
        float taper, scroll, length, thickness, hitWidth, scale;
    };
    BulletElectricityArcBeam2b beam2b;
    BulletElectricityArcBeam1 beam1;
    BulletElectricityArcVariantBeam2b variant;
    // The base class without a kind of its own, kept out of the table because it has neither sound
    // nor reference quad.
    BulletElectricityArc bare;
    for (const Kind& k : {Kind{&beam2b, L"beam2b", 1.0f, L"electroBeam1:1", 0.75f, 4.0f, 2400.0f, 1.0f, 0.0f, 3.0f},
                          Kind{&beam1, L"beam1", 1.3f, L"electroBeam5:0", 0.25f, 4.0f, 1600.0f, 2.5f, 256.0f, 5.0f},
                          Kind{&variant, L"beam2b", 1.0f, L"electroBeam1:1", 0.75f, 4.0f, 1600.0f, 3.0f, 0.0f, 2.0f}}) {
        SCOPED_TRACE(std::wstring(k.sound));
        // The resource and the property have different pointer types, so both are cast to void*
        // and compared by address alone.
        EXPECT_EQ(static_cast<void*>(k.arc->classprop_pSound), OQA->pResourceManager->find(k.sound, true));
        EXPECT_EQ(static_cast<void*>(k.arc->classprop_pRefQuad), OQA->pResourceManager->find(k.refQuad, true));
        EXPECT_EQ(k.arc->classprop_soundRate, k.soundRate);
        EXPECT_EQ(k.arc->classprop_taper, k.taper);
        EXPECT_EQ(k.arc->classprop_scrollSpeed, k.scroll);
        EXPECT_EQ(k.arc->classprop_length, k.length);
        EXPECT_EQ(k.arc->classprop_thickness, k.thickness);
        EXPECT_EQ(k.arc->classprop_hitWidth, k.hitWidth);
        EXPECT_EQ(k.arc->classprop_scale, k.scale);
        // From here down the values are shared by the three kinds: a beam outlives its hits,
        // counts in the statistics, deals one point and owns the skin it shows.
        EXPECT_FALSE(k.arc->bDiesOnHit);
        EXPECT_TRUE(k.arc->bCountsInStats);
        EXPECT_EQ(k.arc->damage, 1);
        EXPECT_EQ(k.arc->damageTypeMask, 0);
        EXPECT_TRUE(k.arc->bOwnsSkin);
    }
    EXPECT_EQ(bare.classprop_pSound, nullptr);
    EXPECT_EQ(bare.classprop_pRefQuad, nullptr);
}

TEST(BulletElectricityArc, ConstructedAlikeOnEveryPeerAndLateJoinerInStep) {
    TimedBeamRig beams;
    BulletElectricityArcBeam1* arc = fireArc(beams, Vector(10.0f, 20.0f), 0.5f, 0.25, 0.05);
    ASSERT_NE(arc, nullptr);
    // No step is needed before the lookup: the frame run by make() has already brought the arc to
    // the client.
    BulletElectricityArcBeam1* twin = beams.rig.twinOnClient(arc);
    ASSERT_NE(twin, nullptr);
    for (BulletElectricityArc* a : {static_cast<BulletElectricityArc*>(arc), static_cast<BulletElectricityArc*>(twin)}) {
        EXPECT_EQ(a->playerOwner.get(), nullptr);
        // Compared by UID, since each peer holds its own anchor object and the pointers differ.
        EXPECT_EQ(a->anchor.get()->objectUID, beams.anchor->objectUID);
        EXPECT_EQ(a->position, Vector(10.0f, 20.0f, 0.0f));
        EXPECT_EQ(a->heading, 0.5f);
        EXPECT_EQ(a->rotation.z, 0.5f);
        EXPECT_FLOAT_EQ(a->headingDir.x, std::cos(0.5f));
        EXPECT_EQ(a->scale.x, 5.0f);
        EXPECT_EQ(a->scale.y, 5.0f);
        // 0.25 has an exact binary form and survives the trip whole.
        EXPECT_EQ(a->lifeRate, 0.25);
        // The fraction is sent in half precision, which cannot hold 0.05 exactly, so the client's
        // value is slightly off.
        EXPECT_NEAR(a->fadeFraction, 0.05, 1e-4);
    }
    // The server never shows the arc's picture; the client does.
    beams.rig.step(50);
    // Exact on purpose: both peers add the same step each frame, and a single frame of difference
    // would be 0.005.
    EXPECT_EQ(twin->lifeProgress, arc->lifeProgress);
    EXPECT_EQ(twin->position, arc->position);
    EXPECT_TRUE(beams.rig.inLockStep());
    GameClient* late = beams.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    BulletElectricityArcBeam1* lateTwin = beams.rig.twinOnClient(arc, late);
    ASSERT_NE(lateTwin, nullptr);
    // Right after joining, the copy may be up to two frames of 0.005 away from the server. The
    // check at the end is tighter.
    EXPECT_NEAR(lateTwin->lifeProgress, arc->lifeProgress, 0.01f);
    EXPECT_EQ(lateTwin->lifeRate, 0.25);
    EXPECT_EQ(lateTwin->heading, 0.5f);
    // The late joiner must have built a picture too, though it did not see the construct call.
    EXPECT_NE(lateTwin->arcSkin(), nullptr);
    beams.rig.step(10);
    // (The late joiner's view of the parked ship lags; the arc does not.)
    EXPECT_TRUE(beams.rig.inLockStep(false));
    EXPECT_EQ(lateTwin->position, arc->position);
    // Less than one frame's step of 0.005, so the newcomer has to be on the same frame by now.
    EXPECT_NEAR(lateTwin->lifeProgress, arc->lifeProgress, 0.001f);
}

// Life rate 0.25 and fade 0.05 at 50 frames a second: 0.005 a frame. Fading
// in up to 0.05 (frame 10), fully on to 0.95 (frame 190), fading out to 1.
TEST(BulletElectricityArc, PhasesStrengthAndHarm) {
    // A moment in the life of an arc, with the strength and the harm expected there. In a fade the
    // strength is the distance from the near end divided by the fraction: (1 - 0.975) / 0.05 =
    // 0.5.
    struct Case {
        double fraction;
        int frame;
        float envelope;
        bool bHarmful;
    };
    const Case cases[] = {
        {0.05, 5, 0.5f, false},    // progress 0.025: half strength, harmless
        {0.05, 100, 1.0f, true},   // 0.5: full
        {0.05, 195, 0.5f, false},  // 0.975: half, harmless
        {0.0, 2, 1.0f, true},      // no fade: harmful from the first ticks
        {0.0, 199, 1.0f, true},    // to the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fraction << " frame " << c.frame);
        TimedBeamRig beams;
        // Straight ahead of the arc on its centre line, so whether it is hit depends on the phase
        // and not on the aim.
        ProbeEnemy* ship = beams.target(Vector(200.0f, TIMED_BEAM_TOP));
        beams.rig.step(2);
        // make() runs the first frame.
        BulletElectricityArcBeam1* arc = fireArc(beams, Vector(0.0f, TIMED_BEAM_TOP), 0.0f, 0.25, c.fraction);
        // make() ran frame 1 and the single step below runs the last one, which leaves c.frame - 2
        // here. For frame 100 that is 1 + 98 + 1; for frame 2 it is none.
        beams.rig.step(c.frame - 2);
        // The count before the frame in question. Hits from earlier in the life are taken off
        // below, so the result is 1 or 0 for that tick.
        const int before = TimedBeamRig::hits(ship);
        beams.rig.step(1);
        EXPECT_NEAR(arc->lifeProgress, 0.005f * static_cast<float>(c.frame), 1e-4f);
        EXPECT_NEAR(arc->envelope(), c.envelope, 1e-3f);
        // Harmful means full strength: at half strength the arc is seen but does nothing.
        EXPECT_EQ(arc->isHarmful(), c.bHarmful);
        // Reported on this server tick, or not at all.
        EXPECT_EQ(TimedBeamRig::hits(ship) - before, c.bHarmful ? 1 : 0);
        BulletElectricityArcBeam1* twin = beams.rig.twinOnClient(arc);
        ASSERT_NE(twin, nullptr);
        ASSERT_NE(twin->arcSkin(), nullptr);
        EXPECT_EQ(twin->lifeProgress, arc->lifeProgress);
        // This kind's thickness of 2.5 times the strength, so the picture thins to 1.25 halfway
        // through a fade.
        EXPECT_NEAR(twin->arcSkin()->widthScale, 2.5f * c.envelope, 2e-3f);
    }
}

TEST(BulletElectricityArc, ReportedEveryFullTickFirstCircleOnly) {
    TimedBeamRig beams;
    ProbeEnemy* first = beams.target(Vector(100.0f, TIMED_BEAM_TOP));
    ProbeEnemy* second = beams.target(Vector(200.0f, TIMED_BEAM_TOP));
    beams.rig.step(2);
    BulletElectricityArcBeam1* arc = fireArc(beams, Vector(0.0f, TIMED_BEAM_TOP), 0.0f, 0.25, 0.05);
    // Brings the arc to frame 21, past the end of the fade-in at frame 10, so the counting below
    // starts in the full phase.
    beams.rig.step(20);
    // A baseline, as some hits have already been counted since the fade-in ended.
    const int at = TimedBeamRig::hits(first);
    beams.rig.step(30);
    // One report for each of the thirty frames. The arc is then at frame 51, far from the fade-out
    // at 190.
    EXPECT_EQ(TimedBeamRig::hits(first) - at, 30);
    // The beam also runs through the second ship, yet the first takes all the hits.
    EXPECT_EQ(TimedBeamRig::hits(second), 0);
    // The beam is never used up by a hit.
    EXPECT_TRUE(beams.aliveOnServer(arc->objectUID));
}

TEST(BulletElectricityArc, HitBandAndPassedCircles) {
    enum Target { PLAIN, INTANGIBLE, DISABLED };
    // One ship beside or on the beam. The field hits is 1 or 0 and is multiplied by the number of
    // frames below.
    struct Case {
        const char* name;
        bool bWide;
        float offset;
        Target kind;
        int hits;
    };
    // Half the kind's hit width plus the circle's radius of 10 gives the reach: 0 + 10 for the
    // thin beam, 128 + 10 = 138 for the wide one. The offsets lie half a unit either side.
    const Case cases[] = {
        // Beam2b: the centre line alone (radius 10).
        {"thin, line touches", false, 9.5f, PLAIN, 1},
        {"thin, line passes beside", false, 10.5f, PLAIN, 0},
        // Beam1: 128 either side plus the radius.
        {"wide within 138", true, 137.5f, PLAIN, 1},
        {"wide not at 139", true, 138.5f, PLAIN, 0},
        {"intangible owner passed", true, 0.0f, INTANGIBLE, 0},
        {"disabled circle passed", true, 0.0f, DISABLED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimedBeamRig beams;
        // The beam runs along y = 60, so the offset is exactly the distance of the ship's centre
        // from the line.
        ProbeEnemy* ship = beams.target(Vector(150.0f, 60.0f + c.offset), c.kind == INTANGIBLE, c.kind != DISABLED);
        beams.rig.step(2);
        // Fired without a fade, which makes the beam harmful from its first frame and the number
        // of hits predictable.
        if (c.bWide) fireArc<BulletElectricityArcBeam1>(beams, Vector(-100.0f, 60.0f), 0.0f, 0.25, 0.0);
        else fireArc<BulletElectricityArcBeam2b>(beams, Vector(-100.0f, 60.0f), 0.0f, 0.25, 0.0);
        beams.rig.step(5);
        // Six frames have been tested: one in make() and five steps.
        EXPECT_EQ(TimedBeamRig::hits(ship), c.hits * 6);
    }
}

TEST(BulletElectricityArc, EndsWithItsLifeOrItsAnchorOnBothPeers) {
    {
        // 1/32 a frame: the life ends on frame 32 exactly.
        TimedBeamRig beams;
        // 1.5625 * 0.02 is 1/32, a power of two, so the steps add up without rounding and the last
        // one reaches 1 exactly. A rate such as 0.25 would leave the end open to a frame of error.
        BulletElectricityArcBeam2b* arc = fireArc<BulletElectricityArcBeam2b>(beams, Vector(), 0.0f, 1.5625, 0.05);
        const int32_t uid = arc->objectUID;
        beams.rig.step(30);
        // 31 frames so far, one from make() and thirty steps, so a single frame of life is left.
        EXPECT_EQ(arc->lifeProgress, 31.0f / 32.0f);
        EXPECT_TRUE(beams.aliveOnServer(uid));
        EXPECT_TRUE(beams.aliveOnClient(uid));
        beams.rig.step(1);
        // Frame 32 completes the life, and the server removes the arc in that same step.
        EXPECT_FALSE(beams.aliveOnServer(uid));
        // The client's copy goes with the news from the server, for which one more step is
        // allowed.
        beams.rig.step(1);
        EXPECT_FALSE(beams.aliveOnClient(uid));
    }
    {
        TimedBeamRig beams;
        // A life of 200 frames, of which this test uses about a dozen, so the end seen here can
        // come only from the anchor.
        BulletElectricityArcBeam2b* arc = fireArc<BulletElectricityArcBeam2b>(beams, Vector(), 0.0f, 0.25, 0.05);
        const int32_t uid = arc->objectUID;
        beams.rig.step(10);
        // Marks the anchor on the server alone; the client has to hear of it.
        beams.rig.onServer([&] { beams.anchor->bDestroyRequested = true; });
        beams.rig.step(1);
        EXPECT_TRUE(beams.aliveOnServer(uid)) << "the anchor goes at the end of this frame";
        // By now the anchor is gone, and the arc finds that out in its own tick.
        beams.rig.step(1);
        EXPECT_FALSE(beams.aliveOnServer(uid));
        beams.rig.step(1);
        EXPECT_FALSE(beams.aliveOnClient(uid));
    }
}

TEST(BulletElectricityArc, VariantSweepsTheShorterWayOverItsLife) {
    TimedBeamRig beams;
    auto* arc = beams.make<BulletElectricityArcVariantBeam2b>([&](BulletElectricityArcVariantBeam2b* a) {
        // Turns from -PI / 2 to 0 over the life. The shorter way passes -PI / 4 at half time; the
        // longer way round would be at 3 * PI / 4 then.
        a->construct(beams.anchor, Vector(0.0f, 100.0f), 0.0f, -PI / 2, 0.0f, 0.25, 0.05);
    });
    // Half the life is 100 frames; make() ran the first.
    beams.rig.step(99);
    auto* twin = beams.rig.twinOnClient(arc);
    ASSERT_NE(twin, nullptr);
    for (BulletElectricityArc* a : {static_cast<BulletElectricityArc*>(arc), static_cast<BulletElectricityArc*>(twin)}) {
        // remainder() brings the difference into the range -PI to PI, so a heading kept as 7 * PI
        // / 4 counts as equal to -PI / 4.
        EXPECT_NEAR(std::remainder(a->heading - (-PI / 4), 2 * PI), 0.0f, 1e-3f);
        EXPECT_NEAR(std::remainder(a->rotation.z - (-PI / 4), 2 * PI), 0.0f, 1e-3f);
        EXPECT_NEAR(a->headingDir.x, std::cos(PI / 4), 1e-3f);
        // Heading, rotation and direction must turn together: they are separate fields, and a
        // stale direction would aim the hit test away from the picture.
        EXPECT_NEAR(a->headingDir.y, -std::sin(PI / 4), 1e-3f);
    }
    // Server and client work out the angle from the same progress, so no tolerance is allowed
    // here.
    EXPECT_EQ(twin->heading, arc->heading);
    // A late joiner turns on in step.
    GameClient* late = beams.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    beams.rig.step(10);
    auto* lateTwin = beams.rig.twinOnClient(arc, late);
    ASSERT_NE(lateTwin, nullptr);
    // Wider than the check between the first two peers would need, because the late joiner starts
    // from rounded values.
    EXPECT_NEAR(std::remainder(lateTwin->heading - arc->heading, 2 * PI), 0.0f, 2e-3f);
}

TEST(BulletElectricityArc, KnotsByDetailHitTestAlike) {
    for (int detail : {1, 0}) {
        SCOPED_TRACE(detail);
        TimedBeamRig beams;
        // Set before the arc is made, since its picture takes the number of knots from it.
        GLOBAL->config.detailLevel = detail;
        // One unit inside the radius of 10, where a hit test that followed the jagged picture
        // would give varying results.
        ProbeEnemy* ship = beams.target(Vector(200.0f, TIMED_BEAM_TOP + 9.0f));
        beams.rig.step(2);
        BulletElectricityArcBeam2b* arc = fireArc<BulletElectricityArcBeam2b>(beams, Vector(0.0f, TIMED_BEAM_TOP), 0.0f, 0.25, 0.0);
        beams.rig.step(4);
        ASSERT_NE(beams.rig.twinOnClient(arc)->arcSkin(), nullptr);
        // The setting changes the picture alone; the hit count below is the same for both details.
        EXPECT_EQ(beams.rig.twinOnClient(arc)->arcSkin()->numKnots, detail ? 16 : 8);
        EXPECT_EQ(beams.rig.twinOnClient(arc)->arcSkin()->jitterStyle, ElectricityArcSkin::JITTER_FULL);
        // 2400 long at scale 3.
        EXPECT_FLOAT_EQ(beams.rig.twinOnClient(arc)->arcSkin()->size.width, 800.0f);
        // One hit from the frame in make() and four from the steps, at either detail.
        EXPECT_EQ(TimedBeamRig::hits(ship), 5);
    }
}

TEST(BulletElectricityArc, LoopFadesInAndOutOverTheFades) {
    TimedBeamRig beams;
    BulletElectricityArcBeam1* arc = fireArc(beams, Vector(), 0.0f, 0.25, 0.05);
    BulletElectricityArcBeam1* twin = beams.rig.twinOnClient(arc);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(arc->beamSound.pChannel, nullptr) << "the server plays nothing";
    MixerChannel* channel = timedBeamChannel(twin->beamSound);
    ASSERT_NE(channel, nullptr);
    // Kept because the arc lets go of its channel when the fade-out begins. The mixer still plays
    // that channel, and the id is the way back to it.
    const int id = channel->id;
    // In over 0.2 s from silence, at the kind's rate.
    EXPECT_EQ(channel->volume, 0.0f);
    // The ramp should span the fade of 0.05 * 4 s = 0.2 s. The slack is one frame of 0.02 s.
    EXPECT_NEAR(static_cast<float>(channel->volumeRampLeft), static_cast<float>(timedBeamRampFrames(0.2)),
                static_cast<float>(timedBeamRampFrames(0.02)) + 1.0f);
    EXPECT_EQ(beams.rig.soundRates(twin->classprop_pSound).back(), 1.3f);
    // It loops until the tick that reaches 0.95 (the fade fraction travels
    // as a half), then fades out over 0.2 s.
    float before = twin->lifeProgress;
    // The limit is the whole life in frames, so a loop that does not stop fails the checks below
    // and does not hang the test.
    for (int i = 0; i < 200 && twin->beamSound.pChannel; ++i) {
        // Overwritten on each pass, so it ends up as the progress just before the tick that let
        // the channel go.
        before = twin->lifeProgress;
        beams.rig.step(1);
    }
    // Together with the next check this pins the stop to the tick that crosses 0.95: still below
    // before it, and within one step of 0.005 after it.
    EXPECT_LT(before, 0.95f);
    EXPECT_NEAR(twin->lifeProgress, 0.95f, 0.0051f);
    EXPECT_EQ(twin->beamSound.pChannel, nullptr);
    MixerChannel* fading = getAudioMixer()->findChannel(id);
    ASSERT_NE(fading, nullptr);
    EXPECT_NEAR(fading->volumeRampLeft, timedBeamRampFrames(0.2), 5);
    // Where the ramp will end: the present volume plus the change per frame times the frames left
    // must come to silence.
    EXPECT_NEAR(fading->volume + fading->volumeStep * static_cast<float>(fading->volumeRampLeft), 0.0f, 0.01f);
}

TEST(BulletElectricityArc, NoFadeOrAHostileLifeRateStartsTheLoopAtFullVolume) {
    // 0.25 is paired with no fade below. The other two rates give no usable fade time, as 0.05 / 0
    // and 0.05 / -1 are not lengths of time.
    for (double rate : {0.25, 0.0, -1.0}) {
        SCOPED_TRACE(rate);
        TimedBeamRig beams;
        const double fraction = rate == 0.25 ? 0.0 : 0.05;
        BulletElectricityArcBeam1* arc = fireArc(beams, Vector(), 0.0f, rate, fraction);
        MixerChannel* channel = timedBeamChannel(beams.rig.twinOnClient(arc)->beamSound);
        ASSERT_NE(channel, nullptr);
        // No ramp is pending and the channel is already at its full 1000, so the loop did not
        // start from silence.
        EXPECT_EQ(channel->volumeRampLeft, 0);
        EXPECT_EQ(channel->volume, 1000.0f);
    }
}

// Bare classes spawned by class ID on a client, with life rate 0 and no
// reference skin or sound: they tick without a picture or a loop and never end
// on their own.
TEST(BulletElectricityArc, BareAndStalledArcsNeverStopAClient) {
    TimedBeamRig beams;
    for (RuntimeClass* record : {&BulletElectricityArc::classRecord, &BulletElectricityArcVariant::classRecord,
                                 &BulletElectricityArcBeam1::classRecord}) {
        // The casts go down the class chain unchecked, so a record added to this list must be one
        // whose factory makes an arc.
        auto* object = static_cast<BulletElectricityArc*>(static_cast<OqaBase*>(static_cast<BasicLink*>(record->factory())));
        // The ready-made object is passed in, so T is just the type it is handled as; its runtime
        // class stays that of the record.
        BulletElectricityArc* arc = beams.make<BulletElectricityArc>(
            [&](BulletElectricityArc* a) { a->construct(beams.anchor, Vector(), 0.0f, 1.0f, 0.0, 0.05); }, object);
        ASSERT_NE(arc, nullptr);
        beams.rig.step(20);
        BulletElectricityArc* twin = beams.rig.twinOnClient(arc);
        ASSERT_NE(twin, nullptr);
        // With a rate of 0 the progress does not move, which leaves the arc at the start of its
        // fade-in for good.
        EXPECT_EQ(twin->lifeProgress, 0.0f);
        // Follows from the progress: at 0, with a fade of 0.05, the strength is 0.
        EXPECT_FALSE(twin->isHarmful());
        // Compares two truth values: the picture is missing exactly when the class is not the one
        // with a reference quad. The loop and its sound follow the same pattern in the next check.
        EXPECT_EQ(twin->arcSkin() == nullptr, record != &BulletElectricityArcBeam1::classRecord);
        EXPECT_EQ(twin->beamSound.isPlaying(), record == &BulletElectricityArcBeam1::classRecord);
    }
    // The three stalled arcs still exist side by side here, and both peers must agree on them.
    EXPECT_TRUE(beams.rig.inLockStep());
}
