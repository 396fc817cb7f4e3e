// The chicks, the frozen chick and the egg shells: their numbers and drops
// by planet and campaign progress, the droppings' speeds, the tumble, the
// frozen chick's turn, and the shell's spin kick and crack pitch.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "ChickenRig.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "game/enemies/ChickFrozen.h"
#include "game/enemies/ChickFrozenRPCs.h"
#include "game/enemies/ChickMinion.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/ChickScuba.h"
#include "game/enemies/ChickTumble.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EggshellRPCs.h"
#include "game/projectiles/BulletDroppings.h"
#include "game/vocabulary/DropKind.h"

namespace {

// Made on the server in the creation order into the enemy layer with the
// class's own construct call.
Enemy* makeChickKind(ChickenRig& rig, Enemy* made, const std::function<void(Enemy*)>& construct) {
    // Filled from inside the lambda, which has run by the time `onServer` returns.
    Enemy* result = nullptr;
    rig.rig.onServer([&] {
        result = createInOrder<Enemy>(made, rig.serverLayer(LAYER_ENEMIES), [&](Enemy* e) { construct(e); });
    });
    return result;
}

// The casts in these three helpers are unchecked, so a maker must be paired with the helper of its
// own family. The scuba, tumble and minion chicks derive from `Chick` and share this one.
void constructChick(Enemy* e) { ChickConstructRPC::send(static_cast<Chick*>(e)); }
void constructFrozen(Enemy* e) { ChickFrozenConstructRPC::send(static_cast<ChickFrozen*>(e)); }
void constructShell(Enemy* e) { static_cast<Eggshell*>(e)->construct(0, 0.8f); }

}  // namespace

TEST(ChickKinds, NumbersAndDropsByPlanetAndProgress) {
    // The expected values are written out for planets 0 and 11 only. For a chick both numbers rise
    // by 50 a planet between them: 50 + 11 * 50 = 600 hit points and 500 + 11 * 50 = 1050 points.
    // A shell gains 200 hit points and 100 points a planet: 500 + 2200 = 2700 and 3000 + 1100 =
    // 4100.
    struct Numbers {
        int32_t hitPoints;
        int32_t points;
    };
    struct Row {
        const char* name;
        Enemy* (*make)();
        void (*construct)(Enemy*);
        Numbers planet0;
        Numbers planet11;
        // Used twice: against the enemy's own flag and, further down, as the number of spawned
        // enemies in the client's wave statistics.
        bool bCounted;
        bool bBlocks;
        double minSeparation;
        double maxSeparation;
        bool bKey;
        float keyGlow;
        int32_t vulnerable;
        // Per drop kind, at the campaign's start and at its end.
        const float* carriedAt0;
        // Both pointers refer to the arrays below, which must therefore live as long as the rows.
        // Classes whose drops ignore the progress name the same array twice.
        const float* carriedAt1;
    };
    // Kinds 0 atom, 1 gift, 5 food 2 (the chicks); 7 a coin of random type.
    const float chickAt0[NUM_DROP_KINDS] = {1.0f / 60, 1.0f / 60, 0, 0, 0, 1.0f / 30};
    // From start to end of the campaign the chances of kinds 0 and 1 double from 1/60 to 1/30,
    // while kind 5 stays at 1/30. Kinds missing from a list are zero, as C++ fills up a short
    // initializer, and the test then expects a count of zero for them as well.
    const float chickAt1[NUM_DROP_KINDS] = {1.0f / 30, 1.0f / 30, 0, 0, 0, 1.0f / 30};
    const float frozen[NUM_DROP_KINDS] = {0.025f, 0.025f};
    const float shell[NUM_DROP_KINDS] = {0.02f};
    const float coinShell[NUM_DROP_KINDS] = {0.02f, 0, 0, 0, 0, 0, 0, 1.0f};
    const Row rows[] = {
        {"Chick", []() -> Enemy* { return new Chick(); }, constructChick, {50, 500}, {600, 1050}, true, true, 5.0,
         50.0, true, 150.0f, 128, chickAt0, chickAt1},
        {"ChickScuba", []() -> Enemy* { return new ChickScuba(); }, constructChick, {50, 500}, {600, 1050}, true, true,
         5.0, 50.0, true, 150.0f, 128, chickAt0, chickAt1},
        {"ChickTumble", []() -> Enemy* { return new ChickTumble(); }, constructChick, {50, 500}, {600, 1050}, true,
         true, 5.0, 50.0, true, 150.0f, 128, chickAt0, chickAt1},
        {"ChickMinion", []() -> Enemy* { return new ChickMinion(); }, constructChick, {50, 1}, {600, 1}, false, true,
         5.0, 50.0, true, 150.0f, 128, chickAt0, chickAt1},
        {"ChickFrozen", []() -> Enemy* { return new ChickFrozen(); }, constructFrozen, {1000, 1}, {1000, 1}, false,
         true, 0.0, 0.0, true, 150.0f, 0, frozen, frozen},
        {"Eggshell", []() -> Enemy* { return new Eggshell(); }, constructShell, {500, 3000}, {2700, 4100}, true, true,
         0.0, 0.0, false, 0.0f, 0x82, shell, shell},
        {"EggshellCoin", []() -> Enemy* { return new EggshellCoin(); }, constructShell, {500, 3000}, {2700, 4100},
         true, true, 0.0, 0.0, false, 0.0f, 0x82, coinShell, coinShell},
    };
    for (const Row& row : rows) {
        for (int32_t planet : {0, 11}) {
            for (float progress : {0.0f, 1.0f}) {
                SCOPED_TRACE(std::string(row.name) + " planet " + std::to_string(planet) + " progress " +
                             std::to_string(progress));
                ChickenRig rig;
                // Comes before the enemy is made, so that planet and progress are in force when
                // its construct call runs.
                rig.setCampaign(planet, progress);
                Enemy* enemy = makeChickKind(rig, row.make(), row.construct);
                ASSERT_NE(enemy, nullptr);
                rig.rig.step(2);
                Enemy* twin = rig.rig.twinOnClient(enemy);
                ASSERT_NE(twin, nullptr);
                const Numbers& expected = planet == 0 ? row.planet0 : row.planet11;
                const float* carried = progress == 0.0f ? row.carriedAt0 : row.carriedAt1;
                // The server's enemy and the client's twin must agree on every number in the row.
                for (Enemy* e : {enemy, twin}) {
                    EXPECT_EQ(e->hitPoints, expected.hitPoints);
                    EXPECT_EQ(e->points, expected.points);
                    EXPECT_EQ(e->bCountedInStatistics, row.bCounted);
                    EXPECT_EQ(e->bBlocksWaveEnd, row.bBlocks);
                    EXPECT_EQ(e->minFireSeparation, row.minSeparation);
                    EXPECT_EQ(e->maxFireSeparation, row.maxSeparation);
                    EXPECT_EQ(e->bMayCarryKey, row.bKey);
                    EXPECT_EQ(e->keyGlowSize, row.keyGlow);
                    EXPECT_EQ(e->vulnerableMask, row.vulnerable);
                    EXPECT_TRUE(e->collisionCircles.firstChild != nullptr);
                    for (int kind = 0; kind < NUM_DROP_KINDS; ++kind) {
                        SCOPED_TRACE(kind);
                        EXPECT_FLOAT_EQ(e->carriedProbability[kind], carried[kind]);
                        // A kind with any chance at all is carried once: 0.02 gives a count of 1,
                        // and 0 gives 0.
                        EXPECT_EQ(e->carriedCount[kind], carried[kind] > 0.0f ? 1 : 0);
                    }
                }
                GameController* gc = GameRig::controllerOf(rig.rig.client);
                // Exactly one at most, because the rig is new for each combination and holds this
                // single enemy.
                EXPECT_EQ(gc->getAwards().waveStats.enemiesSpawned.get(), row.bCounted ? 1 : 0);
            }
        }
    }
}

// The heading's tolerance of 2e-3 follows from the half float. Down is 3/2 pi, about 4.712, and
// between 4 and 8 half floats lie 1/256 apart, so rounding moves the angle by at most 1/512, about
// 0.00195.
TEST(Chick, DroppingsFallDownAtTheSpeedOfTheProgress) {
    struct Case {
        float progress;
        float lowest;
        float highest;
    };
    const Case cases[] = {{0.0f, 75.0f, 85.0f}, {1.0f, 200.0f, 210.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        ChickenRig rig;
        rig.setCampaign(0, c.progress);
        Enemy* chick = makeChickKind(rig, new Chick(), constructChick);
        rig.rig.step(2);
        // The speed may differ from shot to shot within a band 10 wide, so several shots are
        // checked against its bounds.
        for (int shot = 0; shot < 8; ++shot) rig.rig.onServer([&] { EnemyAttackRPC::send(chick, Vector(5.0f, 60.0f), 0); });
        rig.rig.step(1);
        int seen = 0;
        for (BasicLink* link = rig.serverLayer(LAYER_ENEMY_BULLETS)->firstChild; link; link = link->next) {
            // The layer is a linked list of base links, and the dynamic cast passes over anything
            // in it that is no dropping.
            auto* d = dynamic_cast<BulletDroppings*>(static_cast<OqaBase*>(link));
            if (!d) continue;
            ++seen;
            EXPECT_GE(d->speed, c.lowest);
            EXPECT_LT(d->speed, c.highest);
            // Down the screen, as the angle arrives as a half float.
            EXPECT_NEAR(d->heading, HALF_PI + PI, 2e-3);
            BulletDroppings* twin = rig.rig.twinOnClient(d);
            ASSERT_NE(twin, nullptr);
            // Compared exactly, although the speed crosses the wire as a half float, which near 80
            // has steps of 1/16. The server must therefore fly its dropping at the rounded speed
            // too, or the two copies would drift apart.
            EXPECT_EQ(twin->speed, d->speed);
        }
        // Without this count an empty layer would pass, as the checks in the loop would not run.
        EXPECT_EQ(seen, 8);
        // Each peer squashes its own chick (and so its circle) by its own phase.
        EXPECT_TRUE(rig.rig.inLockStep(false));
    }
}

TEST(Chick, ScubaHasNoEyesAndTumbleTurnsOneRadianASecond) {
    ChickenRig rig;
    auto* scuba = static_cast<Chick*>(makeChickKind(rig, new ChickScuba(), constructChick));
    auto* tumble = static_cast<ChickTumble*>(makeChickKind(rig, new ChickTumble(), constructChick));
    EXPECT_FALSE(scuba->bHasEyes);
    // Compares pointers, so the chick must use the very texture the resource manager holds under
    // that name.
    EXPECT_EQ(scuba->bodyTexture, static_cast<Texture*>(OQA->pResourceManager->find(L"chickScuba", true)));
    EXPECT_EQ(tumble->animRate, 6.0f);
    const float before = tumble->spinAngle;
    rig.rig.step(10);
    // Ten ticks of 0.02 seconds at one radian a second make 0.2 radians.
    EXPECT_NEAR(tumble->spinAngle - before, 10 * 0.02, 1e-4);
    EXPECT_EQ(tumble->rotation.z, tumble->spinAngle);
}

// The lowest bit of `first` picks the direction, odd for positive and even for negative, and `r`
// stretches the rate as pi/8 * (1 + r). So 3 with 0.5 gives pi/8 * 1.5 = 0.5890486, and 65534 with
// 0.5 the same rate turned round. With `r` from 0 towards 1 the rate runs from pi/8 towards pi/4.
TEST(ChickFrozen, TurnsEitherWayBetweenAnEighthAndAQuarterOfPi) {
    struct Case {
        uint32_t first;
        float r;
        float rate;
    };
    const Case cases[] = {
        {1u, 0.0f, 0.3926991f}, {0u, 0.0f, -0.3926991f}, {3u, 0.5f, 0.5890486f}, {65534u, 0.5f, -0.5890486f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_FLOAT_EQ(ChickFrozen::spinRateFor(c.first, c.r), c.rate);
    }
}

// The shell's centre is the origin and a heading of half pi points along positive y. A hit at (0,
// -10) lies on the line of flight through the centre and gives no spin; one at (10, 0) lies fully
// to the side and adds 1, or -1 on the other side. The sum is then clamped: 6 + 1 = 7 becomes 2
// pi, 6.2831855.
TEST(Eggshell, SpinKickAndCrackPitch) {
    struct Kick {
        const char* name;
        float spin;
        Vector hit;
        float heading;
        float result;
    };
    const Kick kicks[] = {
        {"a central shot upwards", 0.0f, Vector(0.0f, -10.0f), HALF_PI, 0.0f},
        {"grazing the right side", 0.0f, Vector(10.0f, 0.0f), HALF_PI, 1.0f},
        {"grazing the left side", 0.0f, Vector(-10.0f, 0.0f), HALF_PI, -1.0f},
        {"saturates at 2 pi", 6.0f, Vector(10.0f, 0.0f), HALF_PI, 6.2831855f},
        {"and at -2 pi", -6.0f, Vector(-10.0f, 0.0f), HALF_PI, -6.2831855f},
    };
    for (const Kick& k : kicks) {
        SCOPED_TRACE(k.name);
        EXPECT_NEAR(Eggshell::kickedSpin(k.spin, Vector(), k.hit, k.heading), k.result, 1e-6);
    }
    struct Crack {
        int32_t stage;
        int32_t stages;
        float offset;
    };
    // The offset falls evenly from 0.15 at the first stage to -0.25 at the last but one. Of 16
    // stages, stage 8 is halfway between 1 and 15: 0.15 - 0.4 * 7 / 14 = -0.05. With 2 stages the
    // first is also the last but one, so that range has no length and the offset must stay at
    // 0.15.
    const Crack cracks[] = {{1, 2, 0.15f}, {1, 16, 0.15f}, {8, 16, -0.05f}, {15, 16, -0.25f}};
    for (const Crack& c : cracks) {
        SCOPED_TRACE(c.stage);
        EXPECT_NEAR(Eggshell::crackPitchOffset(c.stage, c.stages), c.offset, 1e-6);
    }
}

TEST(Eggshell, ContentIsIntangibleUntilReleasedFromTheShellsPlace) {
    ChickenRig rig;
    rig.rig.step(2);
    Enemy* shell = makeChickKind(rig, new EggshellCoin(), constructShell);
    // The content: made in no layer.
    Chick* inside = nullptr;
    rig.rig.onServer([&] {
        // A null parent is required, since a content that already sits in a layer is refused. The
        // chick is also created before the next call names it, so that the client knows the object
        // when the content arrives.
        inside = createInOrder<Chick>(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
        EggshellSetContentRPC::send(static_cast<Eggshell*>(shell), inside);
    });
    rig.rig.step(2);
    Chick* insideTwin = rig.rig.twinOnClient(inside);
    ASSERT_NE(insideTwin, nullptr);
    for (Chick* c : {inside, insideTwin}) {
        EXPECT_TRUE(c->bIntangible);
        EXPECT_EQ(c->parent, nullptr);
    }
    // The client's shell must point to the client's own chick, not merely to some content.
    EXPECT_EQ(static_cast<Eggshell*>(rig.rig.twinOnClient(shell))->content.get(), insideTwin);
    // The burst: one tick deferred, then in the enemy layer and hittable.
    const Vector shellAt = shell->position;
    rig.rig.onServer([&] {
        // Death without a killer must still release the content.
        EnemyOnDeathRPC::send(shell, nullptr);
        // Held back by the controller until its next tick.
        EXPECT_EQ(inside->parent, GameRig::controllerOf(rig.rig.server)->getDeferredEnemies());
        // Still checked inside the same server call, before a tick has passed: having a parent
        // again does not yet make the chick hittable.
        EXPECT_TRUE(inside->bIntangible);
    });
    // Leaves time for the deferred tick and for the release to show on the client too.
    rig.rig.step(4);
    for (Chick* c : {inside, insideTwin}) {
        // The chicks have been free for a few ticks by now, so their places are compared with a
        // tolerance of one unit instead of exactly.
        EXPECT_FALSE(c->bIntangible);
        // Setting off from where the shell burst.
        EXPECT_NEAR(c->position.x, shellAt.x, 1.0f);
        EXPECT_NEAR(c->position.y, shellAt.y, 1.0f);
        // The parent is looked up on the chick's own peer, as each has its own enemy layer. The
        // casts give both branches of the conditional one common pointer type.
        EXPECT_EQ(c->parent, rig.layer(c == inside ? static_cast<NetRole*>(rig.rig.server) : static_cast<NetRole*>(rig.rig.client), LAYER_ENEMIES));
    }
    // Each peer squashes its own chick (and so its circle) by its own phase.
    EXPECT_TRUE(rig.rig.inLockStep(false));
}
