// The fast-bullet kinds' constants, one row per kind: what each hit does,
// which damage bits it carries, the streak's proportions and the flare.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Oqa.h"
#include "game/projectiles/BulletCornWeapon.h"
#include "game/projectiles/BulletGatling.h"
#include "game/projectiles/BulletGatlingB.h"
#include "game/projectiles/BulletGatlingC.h"
#include "game/projectiles/BulletHyperGun0.h"
#include "game/projectiles/BulletHyperGun1.h"
#include "game/projectiles/BulletMachineGun0.h"
#include "game/projectiles/BulletMachineGun1.h"
#include "game/projectiles/BulletMachineGun2.h"
#include "game/projectiles/BulletSatelliteMicrogun.h"
#include "game/projectiles/BulletThickLaserRed.h"

// Makes one bullet of each listed kind and compares the values its constructor leaves behind with
// that kind's row. The table holds what may differ between kinds, while the loop checks what they
// share (clipping at the target, a hit length fraction of 0.8, surviving a hit) against fixed
// values. The bullets are never spawned or constructed by a game call, so the constants must be in
// place as soon as the constructor returns.
TEST(BulletFastKinds, Constants) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        const char* name;
        // A maker instead of a ready bullet: nothing is built until the loop reaches the row, and
        // each bullet is freed before the next is made, while the engine above still lives.
        std::function<BulletFast*()> make;
        int32_t damage;
        int32_t damageTypeMask;
        float heightFactor;
        bool bClipAtMuzzle;
        float width;
        float lengthScale;
        float knockbackFactor;
        float flareSize;  // machine-gun kinds only; 0 elsewhere
    };
    const Case cases[] = {
        {"BulletCornWeapon", [] { return new BulletCornWeapon(); }, 400, 128, 1.0f, true, 0.0f, 1.0f, 3.0f, 0.0f},
        {"BulletGatling", [] { return new BulletGatling(); }, 70, 2, 0.5f, false, 0.0f, 1.0f, 1.0f, 0.0f},
        {"BulletGatlingB", [] { return new BulletGatlingB(); }, 90, 2, 0.85f, false, 0.0f, 1.0f, 1.0f, 0.0f},
        {"BulletGatlingC", [] { return new BulletGatlingC(); }, 120, 2, 1.0f, false, 0.0f, 1.0f, 1.0f, 0.0f},
        {"BulletHyperGun0", [] { return new BulletHyperGun0(); }, 90, 8, 1.0f, true, 0.0f, 1.0f, 1.0f, 0.0f},
        {"BulletHyperGun1", [] { return new BulletHyperGun1(); }, 150, 8, 1.0f, true, 0.0f, 1.0f, 1.0f, 0.0f},
        {"BulletMachineGun0", [] { return new BulletMachineGun0(); }, 70, 64, 1.0f, true, 0.0f, 1.0f, 1.0f, 0.75f},
        {"BulletMachineGun1", [] { return new BulletMachineGun1(); }, 100, 64, 1.0f, true, 0.0f, 1.0f, 1.0f, 1.0f},
        {"BulletMachineGun2", [] { return new BulletMachineGun2(); }, 150, 64, 1.0f, true, 0.0f, 1.0f, 1.0f, 1.25f},
        {"BulletSatelliteMicrogun", [] { return new BulletSatelliteMicrogun(); }, 300, 64, 1.0f, true, 0.0f, 1.0f,
         1.0f, 0.0f},
        {"BulletThickLaserRed", [] { return new BulletThickLaserRed(); }, 1, 0, 1.0f, true, 32.0f, 3.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BulletFast> b(c.make());
        // These are exact comparisons, floats included, so a constant has to be stored as written
        // and not worked out with rounding.
        EXPECT_EQ(b->damage, c.damage);
        EXPECT_EQ(b->damageTypeMask, c.damageTypeMask);
        EXPECT_EQ(b->heightFactor, c.heightFactor);
        EXPECT_EQ(b->bClipAtMuzzle, c.bClipAtMuzzle);
        EXPECT_TRUE(b->bClipAtTarget);
        EXPECT_EQ(b->hitLengthFraction, 0.8f);
        EXPECT_EQ(b->width, c.width);
        EXPECT_EQ(b->lengthScale, c.lengthScale);
        EXPECT_EQ(b->knockbackFactor, c.knockbackFactor);
        EXPECT_FALSE(b->bDiesOnHit);
        auto* machineGun = dynamic_cast<BulletMachineGun*>(b.get());
        // The flare size also tells which class is expected. BulletGatling has 0, so the cast must
        // fail; BulletMachineGun0 has 0.75, so it must succeed. A machine-gun kind with a flare of
        // 0 would not fit this table.
        EXPECT_EQ(machineGun != nullptr, c.flareSize != 0.0f);
        if (machineGun) {
            EXPECT_EQ(machineGun->flareSize, c.flareSize);
        }
    }
}
