// Tapered beams in a local game: the construct call on every peer, the
// aperture over the life, the server's cone test in the full phase only
// (no length limit, crossings between updates), the end of life or of the
// anchor, the sweep, the strip or mesh and its widths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "fx/StripQuad.h"
#include "game/effects/TaperMesh.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/projectiles/BulletTaper.h"
#include "game/projectiles/BulletTaperBlue.h"
#include "game/projectiles/BulletTaperGold.h"
#include "game/projectiles/BulletTaperPink.h"
#include "game/projectiles/BulletTaperRPCs.h"
#include "game/projectiles/BulletTaperRings.h"
#include "game/projectiles/BulletTaperVariant.h"
#include "game/projectiles/BulletTaperVariantElectro.h"
#include "game/projectiles/BulletTaperVariantRPCs.h"
#include "TimedBeamRig.h"

namespace {

// The rate is the share of the life that passes in a second, so 2.0 gives a beam of 0.5 s. The
// fraction is the share spent opening and again closing, and 0.0 opens the beam at once. One frame
// has already run when the taper is returned.
template <class T = BulletTaperBlue>
T* fireTaper(TimedBeamRig& beams, const Vector& at, float angle, float aperture, double rate, double fraction) {
    return beams.make<T>([&](T* t) { t->construct(beams.anchor, at, 3.0f, angle, aperture, rate, fraction); });
}

// A taper drawn as a strip: the base's picture kind with a reference skin.
class StripTaper : public BulletTaper {
public:
    StripTaper() {
        setKind(L"beam1", 1.0f, L"taperBeamGold:0", 1024.0f, 16.0f, 1.0f);
        // With the mesh off the picture is built as a StripQuad instead of a TaperMesh.
        classprop_bTaperMesh = false;
    }
};

}  // namespace

TEST(BulletTaper, KindsAndRecords) {
    GameRig rig{fullGame()};
    // The stubs come before the kinds are built, since their constructors take the sound and the
    // picture by name.
    rig.addDataSetStubs(4);
    EXPECT_EQ(BulletTaperConstructRPC::classRecord.classID, hashClassName(L"RPC_BulletTaper_construct"));
    EXPECT_EQ(BulletTaperVariantConstructRPC::classRecord.classID, hashClassName(L"RPC_BulletTaperVariant_construct"));
    struct Case {
        RuntimeClass* record;
        const wchar_t* name;
    };
    for (const Case& c : {Case{&BulletTaper::classRecord, L"BulletTaper"},
                          Case{&BulletTaperVariant::classRecord, L"BulletTaperVariant"},
                          Case{&BulletTaperBlue::classRecord, L"BulletTaperBlue"},
                          Case{&BulletTaperGold::classRecord, L"BulletTaperGold"},
                          Case{&BulletTaperPink::classRecord, L"BulletTaperPink"},
                          Case{&BulletTaperRings::classRecord, L"BulletTaperRings"},
                          Case{&BulletTaperVariantElectro::classRecord, L"BulletTaperVariantElectro"}}) {
        EXPECT_EQ(c.record->classID, hashClassName(c.name));
        // The two base classes need a factory as well: the last test here makes bare objects of
        // them through it.
        EXPECT_NE(c.record->factory, nullptr);
    }
    struct Kind {
        BulletTaper* taper;
        const wchar_t* sound;
        float soundRate;
        const wchar_t* refQuad;
        float scroll, startWidth, scale;
    };
    BulletTaperBlue blue;
    BulletTaperGold gold;
    BulletTaperPink pink;
    BulletTaperRings rings;
    BulletTaperVariantElectro electro;
    for (const Kind& k : {Kind{&blue, L"beam2a", 2.0f, L"taperBeamBlue:0", 1024.0f, 16.0f, 1.0f},
                          Kind{&gold, L"beam1", 1.0f, L"taperBeamGold:0", 1024.0f, 16.0f, 1.0f},
                          Kind{&pink, L"beam2a", 2.0f, L"taperBeamPink:0", 1024.0f, 48.0f, 1.0f},
                          Kind{&rings, L"beam3", 1.0f, L"taperBeamRings:0", 192.0f, 0.0f, 2.0f},
                          Kind{&electro, L"beam3", 0.5f, L"electroBeam1:2", 1024.0f, 32.0f, 2.0f}}) {
        SCOPED_TRACE(std::wstring(k.refQuad));
        // Equal pointers show that the kind holds the very resource found under that name.
        EXPECT_EQ(static_cast<void*>(k.taper->classprop_pSound), OQA->pResourceManager->find(k.sound, true));
        EXPECT_EQ(static_cast<void*>(k.taper->classprop_pRefQuad), OQA->pResourceManager->find(k.refQuad, true));
        EXPECT_EQ(k.taper->classprop_soundRate, k.soundRate);
        EXPECT_EQ(k.taper->classprop_scrollSpeed, k.scroll);
        EXPECT_EQ(k.taper->classprop_startWidth, k.startWidth);
        EXPECT_EQ(k.taper->classprop_scale, k.scale);
        EXPECT_TRUE(k.taper->classprop_bTaperMesh);
        EXPECT_EQ(k.taper->classprop_meshMode, 0);
        EXPECT_FALSE(k.taper->bDiesOnHit);
        EXPECT_EQ(k.taper->damage, 1);
    }
}

TEST(BulletTaper, ApertureAndHarmOverTheLife) {
    // A bare engine is enough, as strength() and isHarmful() are tested on fields set by hand,
    // with no peer and no frame.
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        float progress;
        float aperture;
        bool bHarmful;
    };
    // Aperture 0.4, fade 0.25.
    const Case cases[] = {{0.0f, 0.0f, false}, {0.125f, 0.3f, false}, {0.25f, 0.4f, true},  {0.5f, 0.4f, true},
                          {0.75f, 0.4f, true}, {0.875f, 0.1f, false}, {1.0f, 0.0f, false}};
    // The two ramps are curved and not mirrored. Halfway through the opening the aperture is 0.4 x
    // (1 - 0.5 x 0.5) = 0.3, halfway through the closing it is 0.4 x 0.5 x 0.5 = 0.1.
    BulletTaper taper;
    taper.aperture = 0.4f;
    taper.fadeFraction = 0.25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        taper.lifeProgress = c.progress;
        EXPECT_NEAR(taper.strength(), c.aperture, 1e-6f);
        // Both edges of the full phase, 0.25 and 0.75, count as harmful. They are exact in binary,
        // so rounding does not blur the comparison there.
        EXPECT_EQ(taper.isHarmful(), c.bHarmful);
    }
}

TEST(BulletTaper, HitsOnlyWhileFullyOpenWithoutLengthLimit) {
    TimedBeamRig beams;
    // Far up the view from a low apex, on the axis.
    ProbeEnemy* ship = beams.target(Vector(0.0f, 200.0f));
    beams.rig.step(2);
    // 0.5 s, 25 frames: open to 0.25 (frame 6.25), closing from 0.75.
    BulletTaperBlue* taper = fireTaper(beams, Vector(0.0f, -400.0f), PI / 2, PI / 16, 2.0, 0.25);
    const int32_t uid = taper->objectUID;
    int opening = 0, full = 0, closing = 0, fullFrames = 0;
    // The beam's end is meant to stop the loop; the limit of 40 keeps a beam that never ends from
    // hanging the test, and the last check then fails.
    for (int i = 0; i < 40 && beams.aliveOnServer(uid); ++i) {
        // The progress this step will reach: a frame of 0.02 s at rate 2.0 is 0.04 of the life. It
        // is worked out beforehand because the step may delete the taper.
        const float p = taper->lifeProgress + 0.04f;
        const int before = TimedBeamRig::hits(ship);
        beams.rig.step(1);
        const int now = TimedBeamRig::hits(ship) - before;
        // Each frame's hits go to the phase its progress falls in. The small margins keep rounding
        // from putting a frame on the wrong side, and a frame too close to 0.75 is left out of all
        // three.
        if (p < 0.25f - 1e-4f) opening += now;
        else if (p <= 0.75f - 1e-3f) {
            full += now;
            ++fullFrames;
        } else if (p > 0.75f + 1e-3f) closing += now;
    }
    EXPECT_EQ(opening, 0);
    // One hit in each fully open frame, neither skipped nor doubled.
    EXPECT_EQ(full, fullFrames);
    // Progress 0.28 to 0.72 in steps of 0.04 makes 12 frames. Without this floor the check above
    // would also pass with no full frame at all.
    EXPECT_GE(fullFrames, 11);
    EXPECT_EQ(closing, 0);
    EXPECT_FALSE(beams.aliveOnServer(uid));
}

TEST(BulletTaper, HitsACircleThatCrossedItsAxisBetweenUpdates) {
    struct Case {
        const char* name;
        float fromX, toX;
        int hits;
    };
    // At 300 ahead the cone of pi/16 is 29.4 either side, plus the radius 10.
    const Case cases[] = {
        {"crossed from left to right", -60.0f, 60.0f, 1},
        {"stayed left", -60.0f, -50.0f, 0},
        {"inside", 0.0f, 0.0f, 1},
    };
    // A circle is touched within 29.4 + 10 = 39.4 of the axis. Both -60 and 60 lie outside, so the
    // first case can only be hit through the movement between them, while -60 to -50 moves and
    // stays outside.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimedBeamRig beams;
        ProbeEnemy* ship = beams.target(Vector(c.fromX, 100.0f));
        beams.rig.step(2);
        // No fade: fully open at once, and long.
        fireTaper(beams, Vector(0.0f, -200.0f), PI / 2, PI / 16, 0.1, 0.0);
        // Still outside, the circle's previous position is its own.
        beams.rig.step(1);
        // Taken after the settling frame, because the circle in the "inside" case has been hit by
        // then.
        const int before = TimedBeamRig::hits(ship);
        // The whole 120 units are covered in a single update, so no frame sees the circle inside
        // the cone.
        beams.rig.onServer([&] { GameObjectSetPositionRPC::send(ship, Vector(c.toX, 100.0f)); });
        beams.rig.step(1);
        EXPECT_EQ(TimedBeamRig::hits(ship) - before, c.hits);
    }
}

// The mesh is laid out along the beam's own axis and turned as a whole by rotation.z, so the three
// headings must give the same widths.
TEST(BulletTaper, EndWidthFromTheApertureWhateverTheHeading) {
    for (float heading : {PI / 2, 0.3f, -2.0f}) {
        SCOPED_TRACE(heading);
        TimedBeamRig beams;
        // Detail and zoom are set before the shot, since the client builds the mesh when the taper
        // reaches it.
        GLOBAL->config.detailLevel = 1;
        beams.zoomTo(1.0f);
        BulletTaperBlue* taper = fireTaper(beams, Vector(0.0f, 0.0f), heading, PI / 16, 0.1, 0.0);
        BulletTaperBlue* twin = beams.rig.twinOnClient(taper);
        ASSERT_NE(twin, nullptr);
        // The play field's diagonal at zoom 1: 800 by 480.
        EXPECT_NEAR(twin->beamLength, 932.952f, 1e-3f);
        // The root of 800 x 800 + 480 x 480, and the server has the same length as the client.
        EXPECT_NEAR(taper->beamLength, 932.952f, 1e-3f);
        auto* mesh = dynamic_cast<TaperMesh*>(twin->pSkin);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->numColumns, 32);
        EXPECT_EQ(mesh->numRows, 4);
        EXPECT_TRUE(mesh->bTiled);
        // Column 0 is the far end, the last one the start; sin(pi/16) x
        // 932.952 + 16 (the aperture travels as a half).
        EXPECT_NEAR(mesh->gridAt(0, 0).y - mesh->gridAt(4, 0).y, 198.01f, 0.1f);
        // The grid is read by row, then column, and 4 rows by 32 columns have 5 by 33 points, so 4
        // and 32 are the last indices. The start keeps the kind's classprop_startWidth of 16
        // whatever the aperture.
        EXPECT_NEAR(mesh->gridAt(0, 32).y - mesh->gridAt(4, 32).y, 16.0f, 1e-4f);
        EXPECT_NEAR(mesh->size.width, 932.952f, 1e-3f);
        EXPECT_EQ(twin->rotation.z, taper->heading);
    }
}

TEST(BulletTaper, PictureResolutionByDetailAndScale) {
    struct Case {
        int detail;
        int columns, rows;
    };
    for (const Case& c : {Case{1, 32, 4}, Case{0, 8, 2}}) {
        SCOPED_TRACE(c.detail);
        TimedBeamRig beams;
        GLOBAL->config.detailLevel = c.detail;
        beams.zoomTo(1.0f);
        // Scale 2: the picture's lengths are halved.
        auto* taper = fireTaper<BulletTaperVariantElectro>(beams, Vector(), 0.0f, PI / 16, 0.1, 0.0);
        auto* twin = beams.rig.twinOnClient(taper);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->scale.x, 2.0f);
        auto* mesh = dynamic_cast<TaperMesh*>(twin->pSkin);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->numColumns, c.columns);
        EXPECT_EQ(mesh->numRows, c.rows);
        // Drawn at scale 2, a mesh 466.476 long covers the full 932.952.
        EXPECT_NEAR(mesh->size.width, 932.952f / 2.0f, 1e-3f);
        // The start width is halved too: 32 / 2 = 16.
        EXPECT_NEAR(mesh->gridAt(0, c.columns).y - mesh->gridAt(c.rows, c.columns).y, 16.0f, 1e-4f);
        // The strip kind: 16 or 8 vertex pairs.
        StripTaper strip;
        // This taper is a local object that no server has sent, so the call that builds a received
        // object's picture is made by hand, with the client as the current role.
        beams.rig.onClient([&] { strip.netPostReplicate(); });
        auto* quad = dynamic_cast<StripQuad*>(strip.pSkin);
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(quad->columns, c.detail ? 16 : 8);
        EXPECT_TRUE(quad->bTiled);
    }
}

TEST(BulletTaper, VariantSweepsOverItsLifeOnEveryPeer) {
    TimedBeamRig beams;
    auto* taper = beams.make<BulletTaperVariantElectro>([&](BulletTaperVariantElectro* t) {
        // The heading goes from 0.5 to 0.5 + 2 PI / 5 over the life; rate 0.5 makes that life 2 s,
        // or 100 frames.
        t->construct(beams.anchor, Vector(0.0f, 100.0f), 0.0f, 0.5f, 0.5f + 2 * PI / 5, PI / 16, 0.5, 0.25);
    });
    // Half the life of 2 s is 50 frames; make() ran the first.
    beams.rig.step(49);
    auto* twin = beams.rig.twinOnClient(taper);
    ASSERT_NE(twin, nullptr);
    // Half the sweep at half the life: 0.5 + PI / 5, about 1.128.
    EXPECT_NEAR(taper->heading, 0.5f + PI / 5, 2e-3f);
    // The client that saw the beam from its start must have exactly the server's heading, and its
    // picture must be turned by it.
    EXPECT_EQ(twin->heading, taper->heading);
    EXPECT_EQ(twin->rotation.z, taper->heading);
    // A client that joins in the middle of the sweep has to pick the beam up at its present
    // heading, not at the starting one, and needs a picture for it as well.
    GameClient* late = beams.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    beams.rig.step(5);
    auto* lateTwin = beams.rig.twinOnClient(taper, late);
    ASSERT_NE(lateTwin, nullptr);
    EXPECT_NEAR(lateTwin->heading, taper->heading, 2e-3f);
    EXPECT_NE(lateTwin->pSkin, nullptr);
}

TEST(BulletTaper, EndsWithItsAnchorAndBareKindsNeverStopAClient) {
    TimedBeamRig beams;
    // At rate 1.0 this beam would live 50 frames. The steps below use far fewer, so when it goes
    // at the end, its anchor is the reason and not its age.
    BulletTaperPink* taper = fireTaper<BulletTaperPink>(beams, Vector(), 0.0f, PI / 16, 1.0, 0.25);
    const int32_t uid = taper->objectUID;
    for (RuntimeClass* record : {&BulletTaper::classRecord, &BulletTaperVariant::classRecord}) {
        auto* object = static_cast<BulletTaper*>(static_cast<OqaBase*>(static_cast<BasicLink*>(record->factory())));
        // Rate 0.0, so this beam does not age.
        BulletTaper* bare = beams.make<BulletTaper>(
            [&](BulletTaper* t) { t->construct(beams.anchor, Vector(), 0.0f, 1.0f, 0.2f, 0.0, 0.25); }, object);
        ASSERT_NE(bare, nullptr);
        BulletTaper* twin = beams.rig.twinOnClient(bare);
        ASSERT_NE(twin, nullptr);
        beams.rig.step(5);
        // No kind has given the bare classes a picture or a sound: the client's copy exists and is
        // ticked, but has no skin and stays silent.
        EXPECT_EQ(twin->pSkin, nullptr);
        EXPECT_FALSE(twin->beamSound.isPlaying());
        // Five frames at rate 0.0 leave the progress at its start.
        EXPECT_EQ(twin->lifeProgress, 0.0f);
    }
    // The anchor is only marked here and goes in the following frames, with the beam after it. The
    // client gets one frame more to follow the server's removal.
    beams.rig.onServer([&] { beams.anchor->bDestroyRequested = true; });
    beams.rig.step(2);
    EXPECT_FALSE(beams.aliveOnServer(uid));
    beams.rig.step(1);
    EXPECT_FALSE(beams.aliveOnClient(uid));
}
