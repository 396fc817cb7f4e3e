// The portal in a local game: made alike on both peers with no circle and
// outside the statistics, grown over its first second, turning in one phase
// with every other portal, and leaving in sparks only once the wave's last
// blocking enemy has been gone for 2 s.
#include <gtest/gtest.h>

#include "EnemyProbes.h"
#include "engine/gfx/Skin.h"
#include "fx/SparkEffect.h"
#include "game/controller/GameController.h"
#include "game/enemies/PortalEnemy.h"
#include "game/enemies/PortalEnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameResource.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GameRig.h"

namespace {

// Checks a portal enemy on the server and on its client twin: how it is created, that damage does
// nothing to it, how it grows and turns, and when it leaves. PortalRig creates portals on the
// server. The tests then step the rig so that the client catches up, and compare the server's
// object with the copy that twinOnClient finds. The static growth and rotation functions are
// checked with plain numbers first, then through live portals. A step is a frame of 0.02 s, so
// step counts stand for times.
struct PortalRig {
    GameRig rig;

    PortalRig() : rig(fullGame()) { rig.addDataSetStubs(16); }

    OqaBase* serverLayer(PlayLayer which) const {
        return rig.serverController()->getLayer(static_cast<PlayLayer>(which));
    }

    // The first callback constructs the portal and the second places it at the given point, both
    // inside onServer. The pointer handed back is the server's object, so a test must step the rig
    // before it asks for the client's twin.
    PortalEnemy* make(const Vector& at = Vector(0.0f, 100.0f)) {
        PortalEnemy* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<PortalEnemy>(
                new PortalEnemy(), serverLayer(LAYER_ENEMIES), [](PortalEnemy* p) { p->construct(); },
                [&](PortalEnemy* p) { NavigatorJumpToRPC::send(p->navigator.get(), at, 0.0f, nullptr); });
        });
        return made;
    }
};

int circleCount(GameObject* owner) {
    int n = 0;
    // The list may hold links that are not live circles; asLiveCircle filters them out, so the
    // result can be smaller than the list's length.
    for (BasicLink* link = owner->collisionCircles.firstChild; link; link = link->next)
        if (GameObject::asLiveCircle(link)) ++n;
    return n;
}

// Spark showers in a layer, and the streaks of the last one.
int sparkEffects(OqaBase* layer, int* lastCount) {
    // The streak count starts again at each shower found. With no shower in the layer it is left
    // untouched, so callers set it to 0 beforehand.
    int n = 0;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
        if (auto* s = dynamic_cast<SparkEffect*>(static_cast<OqaBase*>(link))) {
            ++n;
            *lastCount = 0;
            for (BasicLink* c = s->firstChild; c; c = c->next) ++*lastCount;
        }
    return n;
}

}  // namespace

TEST(Portal, MadeAlikeOnBothPeers) {
    PortalRig p;
    // Read before the portal is made, so that the later comparison shows no change whatever the
    // count was at the start.
    const int32_t spawnedBefore = p.rig.serverController()->getWaveStats().enemiesSpawned.get();
    PortalEnemy* e = p.make();
    p.rig.step(3);
    PortalEnemy* twin = p.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(e->getRuntimeClass()->classID, 0xcd544c45u);
    for (PortalEnemy* copy : {e, twin}) {
        EXPECT_EQ(copy->color, 0xFFFF0000u);
        EXPECT_EQ(copy->pSkin, findGameResource<Skin>(L"portal:0"));
        EXPECT_FALSE(copy->bCountedInStatistics);
        // This pair of flags is what the leaving test builds on: a portal does not hold the wave
        // open itself, but goes once nothing else does.
        EXPECT_FALSE(copy->bBlocksWaveEnd);
        EXPECT_TRUE(copy->bLeavesAtWaveEnd);
        EXPECT_EQ(copy->hitPoints, 0);
        EXPECT_EQ(copy->points, 0);
        EXPECT_EQ(circleCount(copy), 0);
    }
    EXPECT_EQ(p.rig.serverController()->getWaveStats().enemiesSpawned.get(), spawnedBefore);
    EXPECT_TRUE(p.rig.inLockStep());
}

TEST(Portal, ShotsDoNoHarm) {
    PortalRig p;
    PortalEnemy* e = p.make();
    p.rig.step(3);
    // Starts at -1 so that a call that never ran cannot pass for one that dealt 0 damage.
    int dealt = -1;
    p.rig.onServer([&] { dealt = e->takeDamage(nullptr, nullptr, 5000, 0, false, nullptr, e->position); });
    p.rig.step(3);
    EXPECT_EQ(dealt, 0);
    // A portal has 0 hit points from the start, so reaching 0 must not be taken for death; the
    // destroy flag below has to stay clear.
    EXPECT_EQ(e->hitPoints, 0);
    EXPECT_FALSE(e->bDestroyRequested);
    ASSERT_NE(p.rig.twinOnClient(e), nullptr);
}

TEST(Portal, GrowsOverItsFirstSecond) {
    struct Case {
        double seconds;
        float size;
    };
    // Between 0 and 1 the size equals the seconds, and outside it is clamped: 3 s still gives 1
    // and -1 s gives 0. The inputs are exact in binary, which is why plain equality works.
    const Case cases[] = {{0.0, 0.0f}, {0.25, 0.25f}, {0.5, 0.5f}, {1.0, 1.0f}, {3.0, 1.0f}, {-1.0, 0.0f}};
    for (const Case& c : cases) EXPECT_EQ(PortalEnemy::growthAt(c.seconds), c.size) << c.seconds;

    PortalRig p;
    PortalEnemy* e = p.make();
    p.rig.step(25);
    PortalEnemy* twin = p.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    // Half a second in, give or take the frame the set-up took.
    for (PortalEnemy* copy : {e, twin}) {
        // 25 steps make 0.5 s. Growth is 0.02 a frame, so a tolerance of 0.05 allows for two
        // frames either way.
        EXPECT_NEAR(copy->scale.x, 0.5f, 0.05f);
        EXPECT_EQ(copy->scale.y, copy->scale.x);
        EXPECT_EQ(copy->scale.z, 1.0f);
    }
    // 55 steps in all, or 1.1 s, which is past the end of the growth; the scale must then be
    // exactly 1.
    p.rig.step(30);
    for (PortalEnemy* copy : {e, twin}) EXPECT_EQ(copy->scale, Vector(1.0f, 1.0f, 1.0f));
}

TEST(Portal, EveryPortalTurnsInOnePhase) {
    struct Case {
        double time;
        float angle;
    };
    // A quarter turn a second, clockwise.
    const Case cases[] = {{0.0, 0.0f}, {1.0, -1.5707964f}, {2.0, -3.1415927f}, {0.5, -0.7853982f}};
    // The angle is not wrapped: it goes on falling by half pi a second, reaching -3.1415927 at 2
    // s.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(PortalEnemy::rotationAt(c.time), c.angle) << c.time;

    PortalRig p;
    PortalEnemy* first = p.make(Vector(-50.0f, 100.0f));
    // The gap is what gives the test its force. If a portal turned from its own creation, the
    // second would trail by 0.3 x 1.5708, about 0.47 radians.
    p.rig.step(15);  // 0.3 s
    PortalEnemy* second = p.make(Vector(50.0f, 100.0f));
    p.rig.step(5);
    // Without this check two portals that do not turn at all would pass the comparison below.
    EXPECT_NE(first->rotation.z, 0.0f);
    EXPECT_EQ(first->rotation.z, second->rotation.z);
    EXPECT_EQ(first->rotation.x, 0.0f);
    EXPECT_EQ(first->rotation.y, 0.0f);
    EXPECT_EQ(first->position, Vector(-50.0f, 100.0f));
    EXPECT_EQ(second->position, Vector(50.0f, 100.0f));
    PortalEnemy* firstTwin = p.rig.twinOnClient(first);
    PortalEnemy* secondTwin = p.rig.twinOnClient(second);
    ASSERT_NE(firstTwin, nullptr);
    ASSERT_NE(secondTwin, nullptr);
    EXPECT_EQ(firstTwin->rotation.z, secondTwin->rotation.z);
}

TEST(Portal, LeavesTwoSecondsAfterTheLastBlocker) {
    PortalRig p;
    ProbeEnemy* blocker = makeEnemyOnServer<ProbeEnemy>(p.rig, p.serverLayer(LAYER_ENEMIES), 100);
    PortalEnemy* e = p.make();
    p.rig.step(3);
    // Kept as a number because the portal is deleted later in the test, when its pointer can no
    // longer be followed; the lookups go by this ID.
    const int32_t uid = e->objectUID;
    ASSERT_NE(p.rig.twinOnClient(e), nullptr);
    Sound* vanish = findSoundResource(L"vanish");
    const int vanishesBefore = p.rig.soundStarts(vanish);
    // Its own path has long ended (it was only placed): the portal stays while a blocker lives.
    p.rig.step(250);
    // 250 steps are 5 s, well over the 2 s delay, so the delay cannot be running while the blocker
    // lives.
    ASSERT_NE(p.rig.server->lookupObject(uid), nullptr);
    ASSERT_NE(p.rig.client->lookupObject(uid), nullptr);

    p.rig.onServer([&] { blocker->requestDelete(); });
    // The two steps bracket the delay: still there 1.9 s after the removal, gone at 2.1 s.
    p.rig.step(95);  // 1.9 s
    EXPECT_NE(p.rig.server->lookupObject(uid), nullptr);
    EXPECT_NE(p.rig.client->lookupObject(uid), nullptr);
    EXPECT_EQ(p.rig.soundStarts(vanish), vanishesBefore);

    p.rig.step(10);  // 2.1 s
    EXPECT_EQ(p.rig.server->lookupObject(uid), nullptr);
    EXPECT_EQ(p.rig.client->lookupObject(uid), nullptr);
    EXPECT_EQ(p.rig.soundStarts(vanish) - vanishesBefore, 1);
    int streaks = 0;
    EXPECT_EQ(sparkEffects(p.rig.clientController()->getLayer(LAYER_EFFECTS_FRONT), &streaks), 1);
    EXPECT_EQ(streaks, 20);
    int serverStreaks = 0;
    // The sparks are for show and belong to the client alone; the server removes its portal
    // without creating any.
    EXPECT_EQ(sparkEffects(p.serverLayer(LAYER_EFFECTS_FRONT), &serverStreaks), 0);
    EXPECT_TRUE(p.rig.inLockStep());
}
