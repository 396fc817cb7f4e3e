// The timing that a power level gives the guns whose timing follows it (and
// the gatling's, which does not): fire interval, first-shot delay and heat
// per shot, one row per gun and level; and the values of a gun never set.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Oqa.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponCorn.h"
#include "game/weapons/WeaponGatling.h"
#include "game/weapons/WeaponHyperGun.h"
#include "game/weapons/WeaponMachineGun.h"
#include "game/weapons/WeaponSwarm.h"

namespace {

// How a gun computes its values: within 1e-7 of the literal, or exactly it;
// an interval computed in single precision and widened.
struct GunPrecision {
    const char* name;
    uint32_t type;
    // A tolerance of zero makes the test demand exact equality. A positive one allows for a
    // literal such as 0.145 having no exact float form: the nearest float is off by less than
    // 1e-8, well inside 1e-7.
    double intervalTolerance;
    double delayTolerance;
    float heatTolerance;
    // Set only where the interval is a float value at every level listed for the gun, since the
    // check runs on all of its rows.
    bool bWidenedInterval;
};

const GunPrecision MACHINE_GUN{"MachineGun", 7, 1e-7, 0.0, 1e-7f, true};
const GunPrecision SWARM{"Swarm", 8, 1e-7, 0.0, 1e-7f, true};
// Exact on every value, so its rows spell out widened floats such as 0.19499999284744263. The flag
// stays false because the level 20 interval is the double 0.095, which no float can hold.
const GunPrecision HYPER_GUN{"HyperGun", 10, 0.0, 0.0, 0.0f, false};
const GunPrecision CORN{"Corn", 12, 1e-7, 1e-7, 1e-7f, true};
const GunPrecision GATLING{"Gatling", 3, 0.0, 0.0, 0.0f, false};

struct TimingRow {
    const GunPrecision* gun;
    int32_t level;
    // For the guns that follow the level, the rows ramp from level 0 to 10 and are flat outside,
    // apart from the hyper gun's further drop at 20. The swarm at level 5 is halfway between 0.25
    // and 0.049, which gives 0.1495.
    double fireInterval;
    double firstShotDelay;
    float heatPerShot;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TimingRow. A failing row then prints as "Swarm at 5" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TimingRow& row) {
    return out << row.gun->name << " at " << row.level;
}

// The single-precision values of the hyper gun's base + step x clamp(level / 10, 0, 1).
const TimingRow TIMING_ROWS[] = {
    {&MACHINE_GUN, INT32_MIN, 0.145, 0.15, 0.07f},
    {&MACHINE_GUN, -1, 0.145, 0.15, 0.07f},
    {&MACHINE_GUN, 0, 0.145, 0.15, 0.07f},
    {&MACHINE_GUN, 1, 0.14, 0.15, 0.068f},
    {&MACHINE_GUN, 5, 0.12, 0.15, 0.06f},
    {&MACHINE_GUN, 9, 0.1, 0.15, 0.052f},
    {&MACHINE_GUN, 10, 0.095, 0.15, 0.05f},
    {&MACHINE_GUN, 20, 0.095, 0.15, 0.05f},
    {&MACHINE_GUN, INT32_MAX, 0.095, 0.15, 0.05f},
    {&SWARM, INT32_MIN, 0.25, 0.15, 0.1f},
    {&SWARM, -1, 0.25, 0.15, 0.1f},
    {&SWARM, 0, 0.25, 0.15, 0.1f},
    {&SWARM, 1, 0.2299, 0.15, 0.093f},
    {&SWARM, 5, 0.1495, 0.15, 0.065f},
    {&SWARM, 9, 0.0691, 0.15, 0.037f},
    {&SWARM, 10, 0.049, 0.15, 0.03f},
    {&SWARM, 20, 0.049, 0.15, 0.03f},
    {&SWARM, INT32_MAX, 0.049, 0.15, 0.03f},
    {&HYPER_GUN, -1, 0.19499999284744263, 0.15, 0.095f},
    {&HYPER_GUN, 0, 0.19499999284744263, 0.15, 0.095f},
    {&HYPER_GUN, 1, 0.18999999761581421, 0.15, 0.093f},
    {&HYPER_GUN, 9, 0.15000000596046448, 0.15, 0.077000007f},
    {&HYPER_GUN, 10, 0.14499999582767487, 0.15, 0.075f},
    {&HYPER_GUN, 15, 0.14499999582767487, 0.15, 0.075f},
    {&HYPER_GUN, 19, 0.14499999582767487, 0.15, 0.075f},
    {&HYPER_GUN, 20, 0.095, 0.15, 0.06f},
    // The corn gun's delay is three quarters of its interval, in double.
    {&CORN, INT32_MIN, 1.0, 0.75, 0.4f},
    {&CORN, -1, 1.0, 0.75, 0.4f},
    {&CORN, 0, 1.0, 0.75, 0.4f},
    {&CORN, 1, 0.93, 0.6975, 0.3725f},
    {&CORN, 5, 0.65, 0.4875, 0.2625f},
    {&CORN, 9, 0.37, 0.2775, 0.1525f},
    {&CORN, 10, 0.3, 0.225, 0.125f},
    {&CORN, 20, 0.3, 0.225, 0.125f},
    {&CORN, INT32_MAX, 0.3, 0.225, 0.125f},
    // The gatling's timing is the same at every level.
    {&GATLING, INT32_MIN, 0.095, 0.15, 0.05f},
    {&GATLING, -1, 0.095, 0.15, 0.05f},
    {&GATLING, 0, 0.095, 0.15, 0.05f},
    {&GATLING, 5, 0.095, 0.15, 0.05f},
    {&GATLING, 10, 0.095, 0.15, 0.05f},
    {&GATLING, 20, 0.095, 0.15, 0.05f},
    {&GATLING, INT32_MAX, 0.095, 0.15, 0.05f},
};

// A failure is reported at a line in this helper, so the text passed in tells which value was
// wrong.
void expectWithin(double actual, double expected, double tolerance, const char* what) {
    if (tolerance > 0.0) {
        EXPECT_NEAR(actual, expected, tolerance) << what;
    } else {
        EXPECT_EQ(actual, expected) << what;
    }
}

class WeaponTiming : public testing::TestWithParam<TimingRow> {};

}  // namespace

TEST_P(WeaponTiming, ByPowerLevel) {
    const TimingRow& row = GetParam();
    const GunPrecision& gun = *row.gun;
    // Declared before the weapon so that it is destroyed after it.
    Oqa engine{Oqa::BareTag{}};
    std::unique_ptr<Weapon> weapon(Weapon::createByType(gun.type));
    EXPECT_EQ(weapon->weaponType, int32_t(gun.type));
    weapon->local_setPowerLevel(row.level);
    // The level is stored as given, even INT32_MIN; only the timing derived from it is limited.
    EXPECT_EQ(weapon->powerLevel, row.level);
    expectWithin(weapon->fireInterval, row.fireInterval, gun.intervalTolerance, "fire interval");
    if (gun.bWidenedInterval) {
        // A float survives the round trip unchanged. An interval computed in double, say 0.145,
        // would pass the tolerance above but change here in about the ninth decimal and fail.
        EXPECT_EQ(weapon->fireInterval, double(float(weapon->fireInterval)));
    }
    expectWithin(weapon->firstShotDelay, row.firstShotDelay, gun.delayTolerance, "first-shot delay");
    if (gun.heatTolerance > 0.0f) {
        EXPECT_NEAR(weapon->heatPerShot, row.heatPerShot, gun.heatTolerance);
    } else {
        // Exactness matters for the hyper gun at level 9: 0.077000007f is one float step above
        // 0.077f, which a tolerance of 1e-7 would let through.
        EXPECT_EQ(weapon->heatPerShot, row.heatPerShot);
    }
}

INSTANTIATE_TEST_SUITE_P(GunAndLevel, WeaponTiming, testing::ValuesIn(TIMING_ROWS),
                         [](const testing::TestParamInfo<TimingRow>& info) {
                             // Test names may hold only letters, digits and underscores, so -1
                             // becomes "Minus1". INT32_MIN is caught first because negating it
                             // would overflow.
                             std::string level = info.param.level == INT32_MIN   ? "Lowest"
                                                 : info.param.level == INT32_MAX ? "Highest"
                                                 : info.param.level < 0          ? "Minus" + std::to_string(-info.param.level)
                                                                                 : std::to_string(info.param.level);
                             // Names must be unique within the suite, so a gun may have only one
                             // row per level.
                             return std::string(info.param.gun->name) + "_" + level;
                         });

// Before any level is set; the guns with a shot counter start it at 0.
TEST(WeaponTimingFresh, ValuesBeforeALevel) {
    struct Case {
        uint32_t type;
        double fireInterval;
        double firstShotDelay;
        float heatPerShot;
    };
    // These differ from level 0: the corn gun shares the interval of 1.0 there, but its delay
    // becomes 0.75 and its heat 0.4.
    const Case cases[] = {
        {7, 1.0, 0.15, 0.0f},
        {8, 1.0, 0.15, 0.0f},
        {12, 1.0, 0.15, 0.0f},
    };
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<Weapon> weapon(Weapon::createByType(c.type));
        EXPECT_EQ(weapon->weaponType, int32_t(c.type));
        EXPECT_EQ(weapon->fireInterval, c.fireInterval);
        EXPECT_EQ(weapon->firstShotDelay, c.firstShotDelay);
        EXPECT_EQ(weapon->heatPerShot, c.heatPerShot);
    }
    WeaponMachineGun machineGun;
    EXPECT_EQ(machineGun.shotCount, 0);
    std::unique_ptr<Weapon> gatling(Weapon::createByType(WeaponGatling::TYPE));
    // The cast is unchecked and relies on the factory returning a WeaponGatling for this type.
    EXPECT_EQ(static_cast<WeaponGatling*>(gatling.get())->shotCount, 0);
}
