// The energy pull: its flares, the number of streaks over time, its fade and
// end, and one streak's fall into the centre.
#include "game/effects/EnergyPull.h"

#include <gtest/gtest.h>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "game/effects/EnergyPullParticle.h"
#include "platform/ProgramRandom.h"
#include "support/ShipRig.h"

namespace {

// The pictures of a pull: 16 x 16 frames.
struct PullRig {
    ShipRig ship;
    PullRig() {
        ship.addFrames(L"energyPull5", 2);
        ship.addFrames(L"flareBig", 1);
        seedProgramRandom(4601);
    }
};

int streaksOf(const EnergyPull& pull) {
    int n = 0;
    for (BasicLink* link = pull.firstChild; link; link = link->next) ++n;
    return n;
}

}  // namespace

TEST(EnergyPull, StreakTargetGrowsWithTheSquareOfTheAgeUpToFifty) {
    struct Case {
        double growth, t;
        int target;
    };
    const Case cases[] = {
        {6, 0.0, 1}, {6, 0.25, 6}, {6, 0.5, 16}, {6, 1.0, 49}, {6, 1.02, 50}, {6, 30.0, 50}, {1, 2.0, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(EnergyPull::streakTarget(c.growth, c.t), c.target) << c.growth << " " << c.t;
}

TEST(EnergyPull, FlaresTakeTheColoursOpaqueAndTheCentre) {
    PullRig rig;
    EnergyPull pull(0xc00000ffu, 0xc000ffffu, 30.0f, -40.0f, 0.0f, 6.0, 2.0f, 1.0, 4.0);
    EXPECT_EQ(pull.color, 0xff00ffffu);
    EXPECT_EQ(pull.backFlare.color, 0xff0000ffu);
    EXPECT_EQ(pull.pSkin, rig.ship.frames(L"flareBig")->skins[0]);
    EXPECT_EQ(pull.backFlare.pSkin, pull.pSkin);
    EXPECT_EQ(pull.pStreakTexture, rig.ship.frames(L"energyPull5"));
    EXPECT_FLOAT_EQ(pull.backFlare.position.x, 30.0f);
    EXPECT_FLOAT_EQ(pull.backFlare.position.y, -40.0f);
    EXPECT_EQ(streaksOf(pull), 0);

    // The first tick adds exactly one streak, from 150 to 300 units away.
    pull.tick(0.0, 1.0 / 256);
    ASSERT_EQ(streaksOf(pull), 1);
    auto* streak = static_cast<EnergyPullParticle*>(static_cast<OqaBase*>(pull.firstChild));
    EXPECT_GE(streak->distance, 150.0f);
    EXPECT_LT(streak->distance, 300.0f);
    EXPECT_EQ(streak->color, 0xc00000ffu);
    EXPECT_EQ(streak->head.color, 0xc000ffffu);
    EXPECT_EQ(streak->pSkin, rig.ship.frames(L"energyPull5")->skins[0]);
    EXPECT_EQ(streak->head.pSkin, rig.ship.frames(L"energyPull5")->skins[1]);
}

TEST(EnergyPull, EndlessPullKeepsFiftyStreaksAndNeverFades) {
    PullRig rig;
    EnergyPull pull(0xc00000ffu, 0xc000ffffu, 0.0f, 0.0f, 0.0f, 6.0, 2.0f, 1.0, -1.0);
    const double dt = 1.0 / 256;
    int most = 0;
    for (int i = 0; i < 256 * 5; ++i) {
        pull.tick(i * dt, dt);
        most = std::max(most, streaksOf(pull));
        ASSERT_FALSE(pull.bDestroyRequested) << i;
    }
    EXPECT_EQ(most, 50);
    // A streak that arrives this tick is replaced on the next.
    EXPECT_GE(streaksOf(pull), 49);
    // Full brightness: the own flare at 0.75 x size, the back flare at size.
    EXPECT_FLOAT_EQ(pull.scale.x, 1.5f);
    EXPECT_FLOAT_EQ(pull.backFlare.scale.x, 2.0f);
    EXPECT_FLOAT_EQ(pull.backFlare.scale.y, 2.0f);
}

TEST(EnergyPull, TimedPullFadesAfterItsDurationAndEndsWithItsLastStreak) {
    PullRig rig;
    EnergyPull pull(0xc0424ef3u, 0xc05da8feu, 0.0f, 0.0f, 0.0f, 6.0, 4.0f, 1.0, 3.0);
    const double dt = 1.0 / 64;
    struct Probe {
        int tick;        // the age before that tick is tick / 64 s
        float ownScale;  // 0.75 x brightness x size
    };
    // Brightness rises over the first second, holds, then falls from 3 s to 4 s.
    const Probe probes[] = {{16, 0.75f}, {64, 3.0f}, {160, 3.0f}, {224, 1.5f}, {240, 0.75f}};
    int added = 0, lastCount = 0;
    int ended = -1;
    for (int i = 0; i <= 300 && ended < 0; ++i) {
        pull.tick(i * dt, dt);
        const int count = streaksOf(pull);
        if (i >= 192) {
            // No new streak once the duration is over.
            EXPECT_LE(count, lastCount) << i;
        } else if (count > lastCount) {
            ++added;
        }
        lastCount = count;
        for (const Probe& p : probes)
            if (p.tick == i) {
                EXPECT_NEAR(pull.scale.x, p.ownScale, 1e-4f) << i;
            }
        if (pull.bDestroyRequested) ended = i;
    }
    EXPECT_GT(added, 20);
    // Faded out at 4 s, the last streak (from just before 3 s) long arrived.
    EXPECT_EQ(ended, 256);
    EXPECT_EQ(streaksOf(pull), 0);
}

TEST(EnergyPullParticle, FrontFallsInFirstThenTheBackUntilHalfASecond) {
    PullRig rig;
    EnergyPullParticle streak(rig.ship.frames(L"energyPull5")->skins[0], rig.ship.frames(L"energyPull5")->skins[1],
                              0xc00000ffu, 0xc000ffffu, 10.0f, 20.0f, 0.0f, 100.0f, 0.0f);
    EXPECT_TRUE(streak.bSkipVisibility);
    EXPECT_TRUE(streak.head.bSkipVisibility);
    EXPECT_FLOAT_EQ(streak.rotation.z, PI);
    EXPECT_FLOAT_EQ(streak.head.position.x, streak.pSkin->origin.x);
    EXPECT_FLOAT_EQ(streak.head.position.y, streak.pSkin->origin.y);

    // Position x is the front; the streak spans back - front over 16 units of skin.
    struct Case {
        double t;
        float x, scaleX;
    };
    const Case cases[] = {
        {0.125, 85.0f, 25.0f / 16}, {0.25, 10.0f, 100.0f / 16}, {0.375, 10.0f, 75.0f / 16}, {0.4921875, 10.0f, 0.3845f},
    };
    double now = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        streak.tick(c.t, c.t - now);
        now = c.t;
        EXPECT_NEAR(streak.position.x, c.x, 1e-3f);
        EXPECT_FLOAT_EQ(streak.position.y, 20.0f);
        EXPECT_NEAR(streak.scale.x, c.scaleX, 0.02f);
        EXPECT_NEAR(streak.scale.y, c.scaleX / 2, 0.01f);
        EXPECT_FALSE(streak.bDestroyRequested);
        for (int k = 0; k < 16; ++k) EXPECT_EQ(streak.head.postXform.m[k], streak.Xform.m[k]);
    }
    streak.tick(0.5, 0.5 - now);
    EXPECT_TRUE(streak.bDestroyRequested);
}
