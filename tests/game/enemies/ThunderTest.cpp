// Thunders on a server and a client: the warning 0.1 s after set-up, the
// strike a second later, which listed player circles near the path it hits
// (each once), and its removal.
#include "game/enemies/Thunder.h"

#include <gtest/gtest.h>

#include <vector>

#include "IceRig.h"
#include "game/effects/ElectroBeam.h"
#include "game/effects/FadingFlash.h"
#include "game/effects/WarningBeam.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/ThunderRPCs.h"
#include "game/framework/CollisionCircleEntry.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayField.h"

// Both ways of setting up must keep the same timing and play the sound once; only the beams and
// the flash depend on having a path.
TEST(Thunder, WarnsThenStrikesAndGoes) {
    struct Case {
        const char* name;
        // The editor's construct call alone (no path), or the boss's two knots.
        bool bEditor;
        // Expected number of warning beams, and later of electro beams and of flashes, on the
        // client.
        size_t beams;
    };
    for (const Case& c : {Case{"set up by its path", false, 1}, Case{"the editor's call without a path", true, 0}}) {
        SCOPED_TRACE(c.name);
        IceRig r;
        Thunder* thunder = nullptr;
        if (c.bEditor) {
            r.rig.onServer([&] {
                thunder = createInOrder<Thunder>(new Thunder(), r.serverLayer(LAYER_ENEMIES),
                                                 [](Thunder* t) { EnemyConstructRPC::send(t); });
                thunder->construct(77);
            });
        } else {
            thunder = r.thunder(Vector(-100.0f, 0.0f), Vector(100.0f, 0.0f));
        }
        EXPECT_FALSE(thunder->bCountedInStatistics);
        EXPECT_EQ(thunder->hitPoints, 0);
        EXPECT_EQ(thunder->collisionCircles.getChildCount(), 0u);
        // Kept because the thunder deletes itself: after the strike the pointer must not be used,
        // and only a lookup by UID can tell that it has gone.
        const int32_t uid = thunder->objectUID;
        const double start = r.rig.time;
        // Ten steps have to end between the warning at 0.1 s and the strike at 1.1 s, so a change
        // of frame length affects this number.
        r.rig.step(10);
        // Warning from 0.1 s: the client shows the beam.
        EXPECT_EQ(thunder->state, Thunder::STATE_WARNING);
        EXPECT_EQ(IceRig::liveIn<WarningBeam>(r.rig.client, LAYER_EFFECTS_FRONT).size(), c.beams);
        EXPECT_TRUE(IceRig::liveIn<WarningBeam>(r.rig.server, LAYER_EFFECTS_FRONT).empty());
        while (r.rig.server->lookupObject(uid) && r.rig.time - start < 2.0) r.rig.step(1);
        // The 0.1 s delay plus the 1 s warning. The loop above gives up at 2 s, so a thunder that
        // never goes fails here instead of hanging the test.
        EXPECT_NEAR(r.rig.time - start, 1.1, 0.03);
        // One more step lets the removal reach the client before it is looked up there.
        r.rig.step(1);
        EXPECT_EQ(r.rig.client->lookupObject(uid), nullptr);
        EXPECT_EQ(IceRig::liveIn<ElectroBeam>(r.rig.client, LAYER_EFFECTS_FRONT).size(), c.beams);
        EXPECT_EQ(IceRig::liveIn<FadingFlash>(r.rig.client, LAYER_EFFECTS_FRONT).size(), c.beams);
        EXPECT_EQ(r.starts(L"thunder2"), 1);
        EXPECT_TRUE(r.rig.inLockStep());
    }
}

TEST(Thunder, HitsEachNearCircleOnce) {
    struct Probe {
        float x, y, radius;
        bool bIntangible = false;
        bool bDisabled = false;
        // A second circle this far along x (0: none).
        float secondAt = 0.0f;
        // Hits expected on each peer. The default of 0 means that a probe listing only its first
        // fields is expected to be missed.
        size_t hits = 0;
    };
    struct Case {
        const char* name;
        Vector a, b;
        std::vector<Probe> probes;
    };
    // From x = -200 along the x axis: samples at -200, -164, ..., 124 for a
    // path of 360.
    const Vector a(-200.0f, 0.0f);
    // A circle is hit when a sample lies within its radius plus 16. At x = -92, which is a sample
    // (-200 + 3 * 36), a radius of 10 reaches 26: y = 25 is hit and y = 27 is not. The path's end
    // is no sample, so the circle at 160 with reach 20 is 36 away from the last one at 124. A path
    // of length 0 has no samples, even inside a circle.
    const std::vector<Case> cases = {
        {"within 16 of a sample", a, Vector(160.0f, 0.0f), {{-92.0f, 25.0f, 10.0f, false, false, 0.0f, 1}}},
        {"just beyond 16 of every sample", a, Vector(160.0f, 0.0f), {{-92.0f, 27.0f, 10.0f}}},
        {"over many samples: once", a, Vector(160.0f, 0.0f), {{0.0f, 0.0f, 100.0f, false, false, 0.0f, 1}}},
        {"past the last multiple of 36", a, Vector(160.0f, 0.0f), {{160.0f, 0.0f, 4.0f}}},
        {"intangible", a, Vector(160.0f, 0.0f), {{0.0f, 0.0f, 20.0f, true}}},
        {"disabled", a, Vector(160.0f, 0.0f), {{0.0f, 0.0f, 20.0f, false, true}}},
        {"off screen, and one on screen",
         a,
         Vector(700.0f, 0.0f),
         {{600.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 20.0f, false, false, 0.0f, 1}}},
        {"a path of length 0", Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), {{0.0f, 0.0f, 50.0f}}},
        // Last: the test adds the second circle outside the creation order.
        {"each circle of a ship once", a, Vector(160.0f, 0.0f), {{0.0f, 0.0f, 10.0f, false, false, 40.0f, 2}}},
    };
    // One rig serves all the cases, so whatever a case leaves behind is still there for the next
    // one.
    IceRig r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HitProbe*> probes;
        for (const Probe& p : c.probes) {
            HitProbe* made = r.probe(p.x, p.y, p.radius);
            r.rig.onServer([&] {
                if (p.bIntangible) GameObjectSetIntangibleRPC::send(made, true);
                if (p.bDisabled) CircleSetEnabledRPC::send(made->circle(), false);
                if (p.secondAt != 0.0f) {
                    CollisionCircle* second = CollisionCircle::create(made, Vector(p.secondAt, 0.0f, 0.0f), 10.0f);
                    // The new circle belongs to the same probe but gets its own entry in the
                    // server's list, so the strike counts it separately and the probe takes two
                    // hits.
                    r.server()->getPlayerCircles()->appendChild(new CollisionCircleEntry(second));
                }
            });
            probes.push_back(made);
        }
        r.rig.step(1);
        Thunder* thunder = r.thunder(c.a, c.b);
        const int32_t uid = thunder->objectUID;
        // Long enough for the whole 1.1 s life. The assertion after it makes sure the strike is
        // over before hits are counted.
        r.rig.step(58);
        ASSERT_EQ(r.rig.server->lookupObject(uid), nullptr);
        r.rig.step(1);
        EXPECT_EQ(r.rig.client->lookupObject(uid), nullptr);
        for (size_t i = 0; i < probes.size(); ++i) {
            SCOPED_TRACE(i);
            // The server's count comes first, then the twin's, which shows that the hits reached
            // the client too.
            ASSERT_EQ(probes[i]->hits.size(), c.probes[i].hits);
            HitProbe* twin = r.rig.twinOnClient(probes[i]);
            ASSERT_NE(twin, nullptr);
            EXPECT_EQ(twin->hits.size(), c.probes[i].hits);
            for (const HitProbe::Hit& hit : probes[i]->hits) {
                EXPECT_EQ(hit.amount, 1);
                EXPECT_EQ(hit.type, 0);
            }
        }
        // Only the last case sets a second circle, and that circle is made on the server alone, so
        // the peers are not compared there.
        if (c.probes[0].secondAt == 0.0f) {
            EXPECT_TRUE(r.rig.inLockStep());
        }
        // Without this the next thunder would also strike these probes, which lie along the same
        // axis.
        r.rig.onServer([&] {
            for (HitProbe* p : probes) p->requestDelete();
        });
        r.rig.step(1);
    }
}
