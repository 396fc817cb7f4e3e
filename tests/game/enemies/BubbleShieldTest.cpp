// The bubble shield in a local game: made alike on both peers with one
// circle that turns every hit into a wobble, blinking up and popped, and
// bursting when the enemy it is bound to, or its partner, is gone.
#include <gtest/gtest.h>

#include <vector>

#include "BubbleRig.h"
#include "game/enemies/BubbleShieldRPCs.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Skin.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/GameResource.h"
#include "game/framework/ResourceLookup.h"

namespace {

// The hit goes through the bubble's own circle rather than straight at the object, so the circle's
// damage factor takes part in the result. It must run on the server's side of the rig, and it
// returns what takeDamage reports as dealt.
int hitThroughCircle(GameRig& rig, BubbleShield* e, int32_t amount) {
    // Starts at -1 so that the 0 the tests expect can come from takeDamage alone and not from a
    // call that never ran.
    int dealt = -1;
    rig.onServer(
        [&] { dealt = e->takeDamage(nullptr, nullptr, amount, 0, false, BubbleRig::circleOf(e), e->position); });
    return dealt;
}

}  // namespace

// The size is the radius over half the picture's width, and the circle scales with it: radius 20
// gives 20 / 32 = 0.625 and a world radius of 28.8 * 0.625 = 18; radius 8 gives 0.25 and 7.2.
TEST(BubbleShield, SizeAndCircleFromTheRadius) {
    struct Case {
        float radius;
        float size;
        float worldRadius;
    };
    // "bubble:0" is 64 wide: its circle is 28.8 in the bubble's own units.
    const Case cases[] = {{20.0f, 0.625f, 18.0f}, {32.0f, 1.0f, 28.8f}, {8.0f, 0.25f, 7.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        BubbleRig b;
        ProbeEnemy* bound = b.probe();
        b.rig.step(2);
        // Read after the probe has been made and stepped, so the bubble is the one thing that
        // could still change the count.
        const int32_t spawnedBefore = b.rig.serverController()->getWaveStats().enemiesSpawned.get();
        BubbleShield* e = b.make(bound, nullptr, c.radius);
        b.rig.step(3);
        BubbleShield* twin = b.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(e->getRuntimeClass()->classID, 0x897cf225u);
        for (BubbleShield* copy : {e, twin}) {
            EXPECT_EQ(copy->pSkin, findGameResource<Skin>(L"bubble:0"));
            EXPECT_FALSE(copy->bCountedInStatistics);
            EXPECT_TRUE(copy->bBlocksWaveEnd);
            EXPECT_EQ(copy->hitPoints, 1);
            EXPECT_EQ(copy->points, 0);
            // Exact comparison works because 0.625, 1 and 0.25 are exact binary fractions. 28.8 is
            // not, hence the float tolerance on the radii below.
            EXPECT_EQ(copy->size, c.size);
            // At rest: exactly the size, not squashed.
            EXPECT_EQ(copy->scale, Vector(c.size, c.size, 1.0f));
            EXPECT_EQ(copy->position, Vector(0.0f, 100.0f));
            CollisionCircle* circle = BubbleRig::circleOf(copy);
            ASSERT_NE(circle, nullptr);
            // No second circle follows, so there is no other way in for a hit that would escape
            // the zero damage factor.
            EXPECT_EQ(circle->next, nullptr);
            EXPECT_EQ(circle->offset, Vector(0.0f, 0.0f));
            EXPECT_FLOAT_EQ(circle->radius, 28.8f);
            EXPECT_FLOAT_EQ(circle->worldRadius, c.worldRadius);
            EXPECT_EQ(circle->damageFactor, 0.0f);
            EXPECT_TRUE(circle->bEnabled);
            EXPECT_EQ(copy->state, BubbleShield::STATE_UP);
            EXPECT_FALSE(copy->bHidden);
            // A reference has to resolve within its own peer: the server's bubble points at the
            // server's probe, the twin at the client's copy of that probe.
            EXPECT_EQ(copy->boundObject.get(), copy == e ? bound : b.rig.twinOnClient(bound));
            EXPECT_FALSE(copy->bHasPartner);
        }
        // Neither the spawned count nor the hit points' statistics.
        EXPECT_EQ(b.rig.serverController()->getWaveStats().enemiesSpawned.get(), spawnedBefore);
        EXPECT_TRUE(b.rig.inLockStep());
    }
}

// The last two cases take the sine on both sides of zero: sin(32) is about 0.551, giving 1 + 0.1 *
// 0.551 = 1.055, and sin(16) is about -0.288, giving 1 - 0.05 * 0.288 = 0.986. At 0 the factor is
// 1, which lets a bubble at rest have exactly its size.
TEST(BubbleShield, SquashOfTheWobble) {
    struct Case {
        float w;
        float factor;
    };
    // 1 + 0.1 w sin(32 w).
    const Case cases[] = {{0.0f, 1.0f}, {1.0f, 1.0551427f}, {0.5f, 0.98560483f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(BubbleShield::squash(c.w), c.factor) << c.w;
}

// The wobble runs from 1 down to 0 in one second, which is 50 frames, so it loses 0.02 a frame.
// The waits below are chosen from that, and the tolerance of 0.05 leaves room for a twin that is
// two frames behind.
TEST(BubbleShield, EveryHitDealsNothingAndRestartsTheWobble) {
    BubbleRig b;
    ProbeEnemy* bound = b.probe();
    b.rig.step(2);
    BubbleShield* e = b.make(bound, nullptr);
    b.rig.step(3);
    BubbleShield* twin = b.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    Sound* glop = findSoundResource(L"bubbleGlop");
    // Sounds are compared as a difference from this count, so starts from the set-up do not
    // matter.
    const int glopsBefore = b.rig.soundStarts(glop);

    EXPECT_EQ(hitThroughCircle(b.rig, e, 5000), 0);
    // Checked on the server's bubble before any step, while the wobble is still at its full value.
    // The twin is looked at after stepping, when the hit has had time to reach it.
    EXPECT_EQ(e->wobble.value, 1.0f);
    b.rig.step(25);  // 0.5 s
    for (BubbleShield* copy : {e, twin}) {
        EXPECT_NEAR(copy->wobble.value, 0.5f, 0.05f);
        // Stretched in x as much as squashed in y.
        EXPECT_NE(copy->scale.x, 0.625f);
        // One axis is multiplied by the squash factor and the other divided by it, so the product
        // stays at the size squared, 0.390625, even if the two peers are at slightly different
        // points of the wobble.
        EXPECT_FLOAT_EQ(copy->scale.x * copy->scale.y, 0.625f * 0.625f);
    }
    // A second hit restarts the wobble at full strength: it does not add.
    EXPECT_EQ(hitThroughCircle(b.rig, e, 5000), 0);
    // About half of the first wobble was left, so adding would have shown about 1.5 here.
    EXPECT_EQ(e->wobble.value, 1.0f);
    b.rig.step(25);
    for (BubbleShield* copy : {e, twin}) EXPECT_NEAR(copy->wobble.value, 0.5f, 0.05f);
    // With the 25 frames above this makes 55 since the second hit, or 1.1 s, just past the end of
    // the wobble. The scale must then be back at exactly the size, without a remainder.
    b.rig.step(30);
    for (BubbleShield* copy : {e, twin}) {
        EXPECT_EQ(copy->wobble.value, 0.0f);
        EXPECT_EQ(copy->scale, Vector(0.625f, 0.625f, 1.0f));
        EXPECT_EQ(copy->hitPoints, 1);
        EXPECT_FALSE(copy->bDestroyRequested);
    }
    EXPECT_EQ(b.rig.soundStarts(glop) - glopsBefore, 2);
    EXPECT_TRUE(b.rig.inLockStep());
}

// At 50 frames a second the changes fall on frames 25 (popped), 50 (up) and 100 (popped). The
// checks stand a few frames to either side of these, so that a small delay between the peers does
// not decide the result.
TEST(BubbleShield, UpAndPoppedToggleHiddenAndCircle) {
    BubbleRig b;
    ProbeEnemy* bound = b.probe();
    b.rig.step(2);
    // Pops 0.5 s after it was made, re-forms 0.5 s later, pops again 1 s after that.
    BubbleShield* e = b.make(bound, nullptr, 20.0f, 0.5, 1.0, 0.5);
    b.rig.step(3);
    BubbleShield* twin = b.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    Sound* pop = findSoundResource(L"bubblePop");
    const int popsBefore = b.rig.soundStarts(pop);
    struct Check {
        // Counted from the making of the bubble, not from the previous check; the loop steps by
        // the difference. The rows must therefore be in rising order.
        int framesFromMade;
        int32_t state;
        int pops;
    };
    const Check checks[] = {{20, 0, 0}, {30, 1, 1}, {48, 1, 1}, {60, 0, 1}, {95, 0, 1}, {110, 1, 2}};
    // The three frames already stepped to get the twin; the first check at 20 thus steps 17 more.
    int frames = 3;
    for (const Check& c : checks) {
        b.rig.step(c.framesFromMade - frames);
        frames = c.framesFromMade;
        SCOPED_TRACE(frames);
        for (BubbleShield* copy : {e, twin}) {
            EXPECT_EQ(copy->state, c.state);
            EXPECT_EQ(copy->bHidden != 0, c.state == 1);
            EXPECT_EQ(BubbleRig::circleOf(copy)->bEnabled, c.state == 0);
        }
        // Popping makes the sound and re-forming does not: the count stays at 1 from frame 30
        // through 95 although the bubble comes up in between.
        EXPECT_EQ(b.rig.soundStarts(pop) - popsBefore, c.pops);
        EXPECT_TRUE(b.rig.inLockStep());
    }
}

TEST(BubbleShield, DelayOf999NeverPopsWithinAWave) {
    BubbleRig b;
    ProbeEnemy* bound = b.probe();
    ProbeEnemy* partner = b.probe();
    b.rig.step(2);
    BubbleShield* e = b.make(bound, partner, 20.0f, 999.0, 999.0, 1.0);
    b.rig.step(3);
    BubbleShield* twin = b.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    // 120 rounds of 50 frames are two minutes of play, far short of the 999 s delay. The state is
    // asserted, so the test stops at the first second that goes wrong instead of repeating the
    // failure.
    for (int second = 0; second < 120; ++second) {
        b.rig.step(50);
        ASSERT_EQ(e->state, BubbleShield::STATE_UP) << second;
        ASSERT_EQ(twin->state, BubbleShield::STATE_UP) << second;
    }
    EXPECT_FALSE(twin->bHidden);
    EXPECT_TRUE(BubbleRig::circleOf(twin)->bEnabled);
}

// A frame lasts 0.02 s, longer than the short times here. Such a bubble must change state once in
// a frame rather than catch up on all the changes that would fit into it, which with both times 0
// would have no end.
TEST(BubbleShield, TimesBelowOneFrameChangeStateOncePerFrame) {
    struct Case {
        const char* name;
        double shown, popped;
    };
    const Case cases[] = {{"both 0", 0.0, 0.0}, {"below 0.001", 0.0005, 0.0002}, {"popped for long", 0.0, 999.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BubbleRig b;
        ProbeEnemy* bound = b.probe();
        b.rig.step(2);
        // Delay 0: popped at once.
        BubbleShield* e = b.make(bound, nullptr, 20.0f, 0.0, c.shown, c.popped);
        // Checked before any step: a delay of 0 takes effect while the bubble is being made, not
        // on its first tick.
        EXPECT_EQ(e->state, BubbleShield::STATE_POPPED);
        b.rig.step(1);
        BubbleShield* twin = b.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        // Tells the two rapid cases from the one with 999 s popped, which must hold its state
        // throughout.
        const bool bBlinks = c.popped < 1.0;
        int32_t last = e->state;
        for (int frame = 0; frame < 8; ++frame) {
            b.rig.step(1);
            SCOPED_TRACE(frame);
            // The states are 0 and 1, so 1 - last is the other one. The twin has to show the same
            // state in the same frame, not one frame later.
            EXPECT_EQ(e->state, bBlinks ? 1 - last : last);
            EXPECT_EQ(twin->state, e->state);
            EXPECT_EQ(twin->bHidden != 0, e->state == 1);
            last = e->state;
        }
        EXPECT_TRUE(b.rig.inLockStep());
    }
}

// The loss of either enemy bursts the bubble, but a probe it was not given as partner means
// nothing to it. The pop is heard if the bubble was up; one that is already popped goes silently,
// hence 0 in the last two cases.
TEST(BubbleShield, BurstsWhenItsEnemiesAreGone) {
    struct Case {
        const char* name;
        bool bPartner;
        // Which probe dies: 0 the bound enemy, 1 the other one.
        int killed;
        bool bPopped;
        bool bBursts;
        int pops;
    };
    const Case cases[] = {
        {"bound enemy killed", false, 0, false, true, 1},
        {"another enemy killed", false, 1, false, false, 0},
        {"bound enemy killed, with a partner", true, 0, false, true, 1},
        {"partner killed", true, 1, false, true, 1},
        {"bound enemy killed while popped", false, 0, true, true, 0},
        {"partner killed while popped", true, 1, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BubbleRig b;
        ProbeEnemy* probes[2] = {b.probe(), b.probe()};
        b.rig.step(2);
        // Popped at once and for long, or up for long.
        BubbleShield* e = b.make(probes[0], c.bPartner ? probes[1] : nullptr, 20.0f, c.bPopped ? 0.0 : 999.0, 999.0,
                                 999.0);
        b.rig.step(3);
        // Kept because the burst removes the bubble from both peers; after the kill it is looked
        // up by this number, and e and twin are not used again.
        const int32_t uid = e->objectUID;
        BubbleShield* twin = b.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->bHasPartner, c.bPartner);
        EXPECT_EQ(twin->state, c.bPopped ? 1 : 0);
        Sound* pop = findSoundResource(L"bubblePop");
        const int popsBefore = b.rig.soundStarts(pop);
        ProbeEnemy* victim = probes[c.killed];
        b.rig.onServer([&] { victim->takeDamage(nullptr, nullptr, 1000, 0, false, nullptr, victim->position); });
        b.rig.step(4);
        EXPECT_EQ(b.rig.server->lookupObject(uid) == nullptr, c.bBursts);
        EXPECT_EQ(b.rig.client->lookupObject(uid) == nullptr, c.bBursts);
        EXPECT_EQ(b.rig.soundStarts(pop) - popsBefore, c.pops);
        EXPECT_TRUE(b.rig.inLockStep());
    }
}

// The flag is sent for the bound enemy alone, and the bubble must take it over on both peers.
// Setting it first and clearing it afterwards shows that it follows in both directions.
TEST(BubbleShield, FollowsTheBoundEnemysIntangibility) {
    BubbleRig b;
    ProbeEnemy* bound = b.probe();
    b.rig.step(2);
    BubbleShield* e = b.make(bound, nullptr);
    b.rig.step(3);
    BubbleShield* twin = b.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    for (bool bFlag : {true, false}) {
        b.rig.onServer([&] { GameObjectSetIntangibleRPC::send(bound, bFlag); });
        b.rig.step(3);
        EXPECT_EQ(e->bIntangible, bFlag);
        EXPECT_EQ(twin->bIntangible, bFlag);
    }
}

// The delay of 0.1 s is 5 frames, so after 10 the bubble is popped, and 64 s of popped time keep
// it so while the client joins. The joiner thus has to learn the state from what it is sent on
// joining, not from a change it witnesses.
TEST(BubbleShield, LateJoinerGetsStateReferencesTimesAndSize) {
    BubbleRig b;
    ProbeEnemy* bound = b.probe();
    ProbeEnemy* partner = b.probe();
    b.rig.step(2);
    BubbleShield* e = b.make(bound, partner, 20.0f, 0.1, 999.0, 64.0);
    b.rig.step(10);
    ASSERT_EQ(e->state, BubbleShield::STATE_POPPED);
    GameClient* late = b.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joined = GameRig::twin<BubbleShield>(late, e->objectUID);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->state, BubbleShield::STATE_POPPED);
    EXPECT_TRUE(joined->bHidden);
    EXPECT_FALSE(BubbleRig::circleOf(joined)->bEnabled);
    EXPECT_EQ(joined->boundObject.get(), GameRig::twin<Enemy>(late, bound->objectUID));
    EXPECT_EQ(joined->partnerObject.get(), GameRig::twin<Enemy>(late, partner->objectUID));
    EXPECT_TRUE(joined->bHasPartner);
    // The two times differ so that an exchange of the fields would show.
    EXPECT_EQ(joined->shownTime, 999.0);
    EXPECT_EQ(joined->poppedTime, 64.0);
    // 0.625 is 1/2 + 1/8 and has an exact half float. 28.8 becomes 28.796875, which scaled by
    // 0.625 gives about 17.998, within the tolerance below.
    EXPECT_EQ(joined->size, 0.625f);
    EXPECT_EQ(joined->hitPoints, 1);
    // The circle's own radius, 28.8, reaches a joiner as a half float.
    EXPECT_NEAR(BubbleRig::circleOf(joined)->worldRadius, 18.0f, 0.01f);
    EXPECT_TRUE(b.rig.inLockStep(false));
    // The joiner sees the burst too.
    const int32_t uid = e->objectUID;
    // Killing the partner rather than the bound enemy covers the second reference as well.
    b.rig.onServer([&] { partner->takeDamage(nullptr, nullptr, 1000, 0, false, nullptr, partner->position); });
    b.rig.step(4);
    EXPECT_EQ(late->lookupObject(uid), nullptr);
    EXPECT_TRUE(b.rig.inLockStep(false));
}

TEST(BubbleShield, HandlersOfABubbleNeverConstructed) {
    // A host may call them on a bubble it made without its set-up: it has
    // no circle, no navigator and no enemies, and nothing crashes.
    BubbleRig b;
    int32_t uid = 0;
    b.rig.onServer([&] {
        BubbleShield* e =
            createInOrder<BubbleShield>(new BubbleShield(), b.serverLayer(LAYER_ENEMIES), [](BubbleShield*) {});
        uid = e->objectUID;
        EXPECT_EQ(BubbleRig::circleOf(e), nullptr);
        // The state is set by hand before the call is sent, once for each state, so both branches
        // of the handler meet a bubble without a circle.
        for (int32_t s : {BubbleShield::STATE_POPPED, BubbleShield::STATE_UP}) {
            e->state = s;
            BubbleShieldOnStateChangeRPC::send(e);
        }
        // Sent in the same server block as the state changes, before any step, because the bubble
        // does not outlive the first tick.
        BubbleShieldOnZeroDamageTakenRPC::send(e, nullptr, Vector(1.0f, 2.0f));
    });
    b.rig.step(3);
    // The client must also have taken the calls without leaving the game.
    EXPECT_EQ(b.rig.client->exitReason, NetRole::EXIT_NONE);
    // Bound to nothing, it bursts on the server's first tick.
    EXPECT_EQ(b.rig.server->lookupObject(uid), nullptr);
    EXPECT_EQ(b.rig.client->lookupObject(uid), nullptr);
    EXPECT_TRUE(b.rig.inLockStep());
}
