// Force fields in a local game: the construct call on every peer, the
// radius over the life, the server's disc test in every phase, the end of
// life or of the anchor, the ring and the loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "game/framework/PlayerInfo.h"
#include "game/paths/MeshSkin.h"
#include "game/projectiles/BulletForceField.h"
#include "game/projectiles/BulletForceFieldBlue.h"
#include "game/projectiles/BulletForceFieldElectro.h"
#include "game/projectiles/BulletForceFieldGold.h"
#include "game/projectiles/BulletForceFieldRPCs.h"
#include "TimedBeamRig.h"

namespace {

// Fires force fields on the rig's server, steps frames and compares each field with its twin on a
// client. The field hangs on the rig's anchor, and its progress runs from 0 to 1 at the given
// rate, which decides the radius, the hits, the ring and the end of life. Harm is read from
// counters on probe targets, picture and sound from the client's twin. A field is gone from the
// server first and from the client a step later, so the tests keep its UID and ask for that once
// it may have ended.
template <class T = BulletForceFieldBlue>
T* fireField(TimedBeamRig& beams, const Vector& at, float radius, double rate, double fraction) {
    // The rate is life per second: 1.0 lasts one second, 0.2 lasts five. The fraction is the share
    // of the life spent growing, and the same share is spent shrinking at the end.
    return beams.make<T>([&](T* f) { f->construct(beams.anchor, at, 3.0f, radius, rate, fraction); });
}

}  // namespace

TEST(BulletForceField, KindsAndRecords) {
    GameRig rig{fullGame()};
    rig.addDataSetStubs(4);
    EXPECT_EQ(BulletForceFieldConstructRPC::classRecord.classID, hashClassName(L"RPC_BulletForceField_construct"));
    struct Case {
        RuntimeClass* record;
        const wchar_t* name;
    };
    for (const Case& c : {Case{&BulletForceField::classRecord, L"BulletForceField"},
                          Case{&BulletForceFieldElectro::classRecord, L"BulletForceFieldElectro"},
                          Case{&BulletForceFieldGold::classRecord, L"BulletForceFieldGold"},
                          Case{&BulletForceFieldBlue::classRecord, L"BulletForceFieldBlue"}}) {
        // The class ID is the hash of the wide class name, so a record registered under any other
        // spelling fails here.
        EXPECT_EQ(c.record->classID, hashClassName(c.name));
        EXPECT_NE(c.record->factory, nullptr);
    }
    struct Kind {
        BulletForceField* field;
        const wchar_t* sound;
        float soundRate;
        const wchar_t* refQuad;
        float scroll, thickness;
    };
    // Plain locals that are never put into a layer: only what the constructors set is read. They
    // come after the rig, so they are destroyed before it.
    BulletForceFieldElectro electro;
    BulletForceFieldGold gold;
    BulletForceFieldBlue blue;
    for (const Kind& k : {Kind{&electro, L"beam4", 1.0f, L"electroBeam1:2", 2.0f, 1.0f},
                          Kind{&gold, L"beam4", 2.0f, L"taperBeamGold:0", 2.0f, 0.5f},
                          Kind{&blue, L"beam3", 0.5f, L"taperBeamBlue:0", 2.0f, 1.0f}}) {
        // The quad's name labels the row because it differs in each one, while two kinds share the
        // sound beam4.
        SCOPED_TRACE(std::wstring(k.refQuad));
        // Compared as addresses: the kind must hold the very object the manager returns for that
        // name.
        EXPECT_EQ(static_cast<void*>(k.field->classprop_pSound), OQA->pResourceManager->find(k.sound, true));
        EXPECT_EQ(static_cast<void*>(k.field->classprop_pRefQuad), OQA->pResourceManager->find(k.refQuad, true));
        EXPECT_EQ(k.field->classprop_soundRate, k.soundRate);
        EXPECT_EQ(k.field->classprop_scrollSpeed, k.scroll);
        EXPECT_EQ(k.field->classprop_thickness, k.thickness);
        EXPECT_FALSE(k.field->bDiesOnHit);
        EXPECT_EQ(k.field->damage, 1);
        EXPECT_EQ(k.field->damageTypeMask, 0);
    }
}

// Radius 300, fade 0.35: growing and shrinking slow towards their ends.
TEST(BulletForceField, RadiusOverTheLife) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        float progress;
        float radius;
    };
    // At 0.175 half the growing time is over and the radius already has three quarters, 225.
    // Shrinking starts at 1 - 0.35 = 0.65; at 0.825 half of it is over and a quarter is left, 75.
    // The rows at 0.35 and 0.65 pin both ends of the full phase.
    const Case cases[] = {{0.0f, 0.0f}, {0.175f, 225.0f}, {0.35f, 300.0f}, {0.5f, 300.0f},
                          {0.65f, 300.0f}, {0.825f, 75.0f}, {1.0f, 0.0f}};
    // The field is neither constructed nor spawned; the three members set by hand are all the test
    // gives strength() to work with.
    BulletForceField field;
    field.radius = 300.0f;
    field.fadeFraction = 0.35;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        field.lifeProgress = c.progress;
        EXPECT_NEAR(field.strength(), c.radius, 1e-3f);
    }
}

TEST(BulletForceField, ConstructedAlikeAndHarmfulInEveryPhase) {
    TimedBeamRig beams;
    // 100 from the centre, radius 10: inside once the radius passes 90.
    ProbeEnemy* ship = beams.target(Vector(100.0f, TIMED_BEAM_TOP));
    // As far from the centre as the first target, so only its later place in the list can keep it
    // from being hit.
    ProbeEnemy* second = beams.target(Vector(0.0f, TIMED_BEAM_TOP - 100.0f));
    beams.rig.step(2);
    // One second of life, 50 frames: growing to 0.35, shrinking from 0.65.
    BulletForceFieldBlue* field = fireField(beams, Vector(0.0f, TIMED_BEAM_TOP), 300.0f, 1.0, 0.35);
    BulletForceFieldBlue* twin = beams.rig.twinOnClient(field);
    ASSERT_NE(twin, nullptr);
    for (BulletForceField* f : {static_cast<BulletForceField*>(field), static_cast<BulletForceField*>(twin)}) {
        EXPECT_EQ(f->playerOwner.get(), nullptr);
        // Each peer holds its own copy of the anchor, so the UIDs are compared and not the
        // pointers.
        EXPECT_EQ(f->anchor.get()->objectUID, beams.anchor->objectUID);
        EXPECT_EQ(f->position, Vector(0.0f, TIMED_BEAM_TOP, 0.0f));
        EXPECT_EQ(f->radius, 300.0f);
        EXPECT_EQ(f->lifeRate, 1.0);
    }
    int growing = 0, full = 0, shrinking = 0;
    // Kept apart because the field's pointer must not be read once the server has dropped it. The
    // loop asks for the UID before it touches the field again.
    const int32_t uid = field->objectUID;
    // The life takes 50 frames; the cap of 60 makes a field that never ends fail the check below
    // instead of looping for ever.
    for (int i = 0; i < 60 && beams.aliveOnServer(uid); ++i) {
        // The progress this frame reaches (1/50 a frame).
        const float p = field->lifeProgress + 0.02f;
        EXPECT_EQ(twin->lifeProgress, field->lifeProgress);
        const int before = TimedBeamRig::hits(ship);
        beams.rig.step(1);
        const int now = TimedBeamRig::hits(ship) - before;
        EXPECT_LE(now, 1);
        // Sorts the hit by the progress of this frame: 0.34 counts as growing, 0.36 as full, 0.66
        // as shrinking. No multiple of 0.02 lies on 0.35 or 0.65, so rounding cannot move a hit
        // into the wrong phase.
        if (p < 0.35f) growing += now;
        else if (p <= 0.65f) full += now;
        else shrinking += now;
    }
    // Inside from radius 90 on: t > 0.16 of the growth, and the same at the end.
    EXPECT_GE(growing, 7);
    // The frames from 0.36 to 0.64 are 15, so with at most one hit a frame this leaves room for a
    // single miss.
    EXPECT_GE(full, 14);
    // The radius is down to 75 by 0.825, so the target is outside again before half the shrinking
    // is over. Only the first frames after 0.65 can hit, which leaves little room above 7.
    EXPECT_GE(shrinking, 7);
    // The second circle in list order is never reported.
    EXPECT_EQ(TimedBeamRig::hits(second), 0);
    EXPECT_FALSE(beams.aliveOnServer(uid));
    beams.rig.step(1);
    EXPECT_FALSE(beams.aliveOnClient(uid));
}

TEST(BulletForceField, RingByDetailLoopAndLateJoiner) {
    for (int detail : {1, 0}) {
        SCOPED_TRACE(detail);
        TimedBeamRig beams;
        // Set before the field is fired, so that the twin's ring is built at this detail.
        GLOBAL->config.detailLevel = detail;
        BulletForceFieldElectro* field =
            fireField<BulletForceFieldElectro>(beams, Vector(0.0f, TIMED_BEAM_TOP), 300.0f, 0.2, 0.35);
        BulletForceFieldElectro* twin = beams.rig.twinOnClient(field);
        ASSERT_NE(twin, nullptr);
        ASSERT_NE(twin->ringSkin(), nullptr);
        EXPECT_EQ(twin->ringSkin()->_knotsX, detail ? 64 : 32);
        EXPECT_EQ(twin->ringSkin()->_knotsY, 6);
        // The loop fades in over f / rate = 1.75 s.
        MixerChannel* channel = timedBeamChannel(twin->beamSound);
        ASSERT_NE(channel, nullptr);
        EXPECT_NEAR(channel->volumeRampLeft, timedBeamRampFrames(1.75), timedBeamRampFrames(0.01));
        // The loop belongs to the client; the server's field must not take a mixer channel.
        EXPECT_EQ(field->beamSound.pChannel, nullptr);
        // The ring reaches out to the radius plus half the band (32 / 2 at thickness 1).
        beams.rig.step(100);
        // A hundred frames at 0.2 a second bring the progress to about 0.4, past the growing
        // phase, so the radius is near 300 and 200 is a loose floor.
        const float s = twin->strength();
        EXPECT_GT(s, 200.0f);
        // For s = 300 this allows widths from 595 to 637, which takes in the 632 of radius plus
        // half band on both sides.
        EXPECT_NEAR(twin->ringSkin()->size.width, 2.0f * (s + 8.0f), 2.0f * 10.0f + 1.0f);
        GameClient* late = beams.rig.joinLateClient();
        ASSERT_NE(late, nullptr);
        BulletForceFieldElectro* lateTwin = beams.rig.twinOnClient(field, late);
        ASSERT_NE(lateTwin, nullptr);
        EXPECT_EQ(lateTwin->radius, 300.0f);
        // The late client must be given the progress along with the field. One that started the
        // life anew would lag by about 0.4.
        EXPECT_NEAR(lateTwin->lifeProgress, field->lifeProgress, 0.001f);
        EXPECT_NE(lateTwin->ringSkin(), nullptr);
    }
}

TEST(BulletForceField, EndsWithItsAnchor) {
    TimedBeamRig beams;
    // At 0.2 a second the life lasts 250 frames. Only a dozen pass before the check, so age cannot
    // be what ends this field.
    BulletForceFieldGold* field = fireField<BulletForceFieldGold>(beams, Vector(0.0f, TIMED_BEAM_TOP), 400.0f, 0.2, 0.35);
    const int32_t uid = field->objectUID;
    beams.rig.step(10);
    // Requested on the server alone; the client's field has to go because the server's did.
    beams.rig.onServer([&] { beams.anchor->bDestroyRequested = true; });
    beams.rig.step(2);
    EXPECT_FALSE(beams.aliveOnServer(uid));
    beams.rig.step(1);
    EXPECT_FALSE(beams.aliveOnClient(uid));
}

// Bare classes spawned by class ID, with life rate 0 and no reference skin
// or sound: they tick without a picture or a loop on a client.
TEST(BulletForceField, BareAndStalledFieldsNeverStopAClient) {
    TimedBeamRig beams;
    for (RuntimeClass* record : {&BulletForceField::classRecord, &BulletForceFieldBlue::classRecord}) {
        // The casts go down one base at a time so that the compiler can adjust the address at each
        // step. The finished object is then passed to make(), which runs the construct call on it.
        auto* object = static_cast<BulletForceField*>(static_cast<OqaBase*>(static_cast<BasicLink*>(record->factory())));
        BulletForceField* field = beams.make<BulletForceField>(
            [&](BulletForceField* f) { f->construct(beams.anchor, Vector(), 0.0f, 100.0f, 0.0, 0.35); }, object);
        ASSERT_NE(field, nullptr);
        beams.rig.step(20);
        BulletForceField* twin = beams.rig.twinOnClient(field);
        ASSERT_NE(twin, nullptr);
        // At rate 0 the progress stands still, so the field neither grows nor ends however long it
        // ticks.
        EXPECT_EQ(twin->lifeProgress, 0.0f);
        EXPECT_EQ(twin->ringSkin() == nullptr, record == &BulletForceField::classRecord);
        // The fade-in time, fraction over rate, has no finite value here, yet the blue kind's loop
        // must play. The base class has no sound and must stay silent.
        EXPECT_EQ(twin->beamSound.isPlaying(), record != &BulletForceField::classRecord);
    }
}
