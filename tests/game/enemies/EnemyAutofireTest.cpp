// The autofire timer against a seeded program-wide generator, on an enemy
// without a role (server and client parts both run).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Oqa.h"
#include "game/enemies/Enemy.h"
#include "platform/ProgramRandom.h"

namespace {

// Notes every shot with the test's clock.
class ShootingEnemy : public Enemy {
public:
    double* clock = nullptr;
    std::vector<double> shotTimes;
    std::vector<Vector> shotPositions;
    std::vector<int32_t> shotTypes;

    void local_attack(ReceivedPacket*, const Vector& where, int32_t attackType) override {
        shotTimes.push_back(*clock);
        shotPositions.push_back(where);
        shotTypes.push_back(attackType);
    }
};

// The pauses the generator x := x * 214013 + 2531011 gives from a seed:
// min + (max - min) * (x >> 16) / 65536, in single precision.
struct Pauses {
    uint32_t x;
    float min, max;
    float next() {
        x = x * 214013u + 2531011u;
        const float r = static_cast<float>(x >> 16) / 65536.0f;
        return min + (max - min) * r;
    }
};

struct FiringRun {
    Oqa engine{Oqa::BareTag{}};
    double clock = 0.0;
    ShootingEnemy enemy;

    FiringRun() { enemy.clock = &clock; }
    // Ticks from the current clock in steps of dt until the clock passes end.
    void tickUntil(double end, double dt) {
        for (; clock <= end; clock += dt) enemy.tick(clock, dt);
    }
};

constexpr double STEP = 0.01;

}  // namespace

TEST(EnemyAutofire, BurstsSeparatedByRandomPauses) {
    // Burst sizes 3, 1 and 0 (taken as 1); the first shot after 1.25 R.
    struct Case {
        int32_t burstCount;
        int bursts;
    };
    const Case cases[] = {{3, 3}, {1, 4}, {0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burstCount);
        seedProgramRandom(1234);
        FiringRun run;
        run.enemy.setAutofire(c.burstCount, 7, 0.5, 1.5, 0.0, 0.2);
        run.enemy.position = Vector(10.0f, 20.0f, 5.0f);
        run.tickUntil(12.0, STEP);

        Pauses pauses{1234, 0.5f, 1.5f};
        const int perBurst = c.burstCount < 1 ? 1 : c.burstCount;
        double due = 1.25 * static_cast<double>(pauses.next());
        size_t shot = 0;
        for (int burst = 0; burst < c.bursts; ++burst) {
            for (int i = 0; i < perBurst; ++i, ++shot) {
                ASSERT_LT(shot, run.enemy.shotTimes.size());
                const double at = run.enemy.shotTimes[shot];
                // The first tick after the shot fell due.
                EXPECT_GT(at, due - 1e-9);
                EXPECT_LE(at, due + STEP + 1e-9);
                EXPECT_EQ(run.enemy.shotTypes[shot], 7);
                due = at + (i + 1 < perBurst ? 0.2 : static_cast<double>(pauses.next()));
            }
        }
        // Shots carry the enemy's position as it stands.
        EXPECT_FLOAT_EQ(run.enemy.shotPositions[0].x, 10.0f);
        EXPECT_FLOAT_EQ(run.enemy.shotPositions[0].y, 20.0f);
    }
}

TEST(EnemyAutofire, FirstSeparationAndSwitchingOff) {
    seedProgramRandom(99);
    FiringRun run;
    run.enemy.setAutofire(1, 0, 2.0, 2.0, 0.5, 0.0);
    run.tickUntil(0.45, STEP);
    EXPECT_TRUE(run.enemy.shotTimes.empty());
    run.tickUntil(0.55, STEP);
    ASSERT_EQ(run.enemy.shotTimes.size(), 1u);
    EXPECT_GT(run.enemy.shotTimes[0], 0.5);
    EXPECT_LE(run.enemy.shotTimes[0], 0.51 + 1e-9);
    // Off: no shots, the schedule kept.
    const double due = run.enemy.nextFireTime;
    run.enemy.minFireSeparation = 0.0;
    run.tickUntil(5.0, STEP);
    EXPECT_EQ(run.enemy.shotTimes.size(), 1u);
    EXPECT_EQ(run.enemy.nextFireTime, due);
    // On again: the old schedule holds.
    run.enemy.minFireSeparation = 2.0;
    run.enemy.tick(run.clock, STEP);
    EXPECT_EQ(run.enemy.shotTimes.size(), 2u);
}

TEST(EnemyAutofire, NeverWithoutMinimumSeparation) {
    seedProgramRandom(5);
    FiringRun run;
    run.enemy.setAutofire(3, 0, 0.0, 5.0, 0.0, 0.1);
    run.tickUntil(30.0, 0.05);
    EXPECT_TRUE(run.enemy.shotTimes.empty());
    EXPECT_EQ(run.enemy.nextFireTime, 0.0);
    // Nothing drawn from the generator either.
    EXPECT_EQ(programRandomState, 5u);
}

TEST(EnemyAutofire, OneShotPerTickAfterALongFrame) {
    seedProgramRandom(7);
    FiringRun run;
    run.enemy.setAutofire(3, 0, 0.1, 0.1, 0.1, 0.01);
    run.enemy.tick(0.0, 0.0);
    for (int i = 1; i <= 4; ++i) {
        run.clock = 100.0 * i;
        run.enemy.tick(run.clock, 100.0);
        EXPECT_EQ(run.enemy.shotTimes.size(), static_cast<size_t>(i));
    }
}
