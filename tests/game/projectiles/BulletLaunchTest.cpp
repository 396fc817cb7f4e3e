// The launched chick and chicken: made by class ID on the server inside
// their construct call, the cry, the spin each peer draws, the reach of the
// hit, the feathers by detail and the records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/net/NetRole.h"
#include "fx/SoundGroup.h"
#include "game/controller/GameController.h"
#include "game/effects/FeatherParticle.h"
#include "game/enemies/EnemyProbes.h"
#include "game/framework/CreateInOrder.h"
#include "game/program/GameGlobal.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletLaunchChick.h"
#include "game/projectiles/BulletLaunchChickRPCs.h"
#include "game/projectiles/BulletLaunchRazizor.h"
#include "game/projectiles/BulletLaunchRazizorRPCs.h"
#include "game/projectiles/PlayerSideTarget.h"
#include "support/GameRig.h"

namespace {

// Runs the same checks over both launched birds, with one row for each class. A bird is made
// through its record's factory, put into the server's enemy bullet layer and constructed there;
// the client gets a twin that flies alike but spins on its own. Hits are counted on the server's
// targets, cries by started sounds and feathers in the client's back layer. The two classes are
// reached through Bullet pointers, so the helpers find out the real class before they use what
// Bullet does not offer.
struct LaunchCase {
    const char* name;
    RuntimeClass* record;
    RuntimeClass* construct;
    const wchar_t* className;
    const wchar_t* constructName;
    const wchar_t* cryBase;
    float reach;
};

const LaunchCase LAUNCH_CASES[] = {
    {"chick", &BulletLaunchChick::classRecord, &BulletLaunchChickConstructRPC::classRecord, L"BulletLaunchChick",
     L"RPC_BulletLaunchChick_construct", L"chickDie", 10.0f},
    {"chicken", &BulletLaunchRazizor::classRecord, &BulletLaunchRazizorConstructRPC::classRecord,
     L"BulletLaunchRazizor", L"RPC_BulletLaunchRazizor_construct", L"razizorDie", 20.0f},
};

// By class ID through the registry, then the construct call.
Bullet* launch(GameRig& rig, const LaunchCase& c, const Vector& at, float angle, float speed) {
    Bullet* made = nullptr;
    rig.onServer([&] {
        auto* bird = static_cast<Bullet*>(static_cast<OqaBase*>(c.record->factory()));
        // The construct call is made on the bird's own class, found by a cast. A third kind added
        // to the table would fall into the else branch and be cast wrongly, so it needs a branch
        // here and in flightOf().
        made = createInOrder(bird, GameRig::controllerOf(rig.server)->getLayer(LAYER_ENEMY_BULLETS), [&](Bullet* b) {
            if (auto* chick = dynamic_cast<BulletLaunchChick*>(b))
                chick->construct(at, 0.0f, angle, speed);
            else
                static_cast<BulletLaunchRazizor*>(b)->construct(at, 0.0f, angle, speed);
        });
    });
    return made;
}

LaunchedFlight& flightOf(Bullet* b) {
    if (auto* chick = dynamic_cast<BulletLaunchChick*>(b)) return chick->flight;
    return static_cast<BulletLaunchRazizor*>(b)->flight;
}

// Adds up the starts of every variant of the cry: base name plus 1, 2 and so on. The first number
// not found ends the search, so the variants must be numbered without gaps.
int cries(GameRig& rig, const wchar_t* base) {
    int n = 0;
    for (int i = 1; Sound* s = dynamic_cast<Sound*>(
                        OQA->pResourceManager->find(std::wstring(base) + std::to_wstring(i), false));
         ++i)
        n += rig.soundStarts(s);
    return n;
}

// Counts only the feathers in the layer at this moment, not all that were ever shed.
int feathers(GameRig& rig) {
    int n = 0;
    for (BasicLink* l = GameRig::controllerOf(rig.client)->getLayer(LAYER_EFFECTS_BACK)->firstChild; l; l = l->next)
        n += dynamic_cast<FeatherParticle*>(static_cast<OqaBase*>(l)) ? 1 : 0;
    return n;
}

}  // namespace

TEST(BulletLaunch, CriesSpinsAndFliesAlike) {
    for (const LaunchCase& c : LAUNCH_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record->classID, hashClassName(c.className));
        EXPECT_EQ(c.construct->classID, hashClassName(c.constructName));
        GameRig rig(fullGame());
        rig.addDataSetStubs(4);
        // Past the cry group's shortest interval since the clock's start.
        rig.step(10);
        Bullet* bird = launch(rig, c, Vector(-100.0f, 50.0f), 0.5f, 80.0f);
        rig.step(1);
        Bullet* twin = rig.twinOnClient(bird);
        ASSERT_NE(twin, nullptr);
        // One cry in total across the variants, whichever of them was picked.
        EXPECT_EQ(cries(rig, c.cryBase), 1);
        EXPECT_EQ(bird->playerOwner.get(), nullptr);
        EXPECT_EQ(flightOf(twin).speed, 80.0f);
        for (Bullet* b : {bird, twin}) {
            // Between one and two turns a second, either way round, hence the absolute value. The
            // peers' spins are not compared, because each draws its own.
            const float spin = std::fabs(flightOf(b).spinRate);
            EXPECT_GE(spin, 6.2831855f);
            EXPECT_LT(spin, 12.566371f);
        }
        // The client turns at its spin; the server does not turn it.
        const float turned = twin->rotation.z;
        rig.step(10);
        // Ten frames are 0.2 s.
        EXPECT_NEAR(twin->rotation.z - turned, flightOf(twin).spinRate * 0.2f, 1e-3);
        EXPECT_EQ(bird->rotation.z, 0.0f);
        // The places match exactly although the rotations differ, so the spin must not feed into
        // the flight.
        EXPECT_EQ(twin->position, bird->position);
        // Eleven frames have passed since the launch, one before the twin was fetched and ten
        // after: 0.22 s at 80 along the angle 0.5 is about 15.4 units in x.
        EXPECT_NEAR(bird->position.x, -100.0 + 11 * 0.02 * 80.0 * std::cos(0.5), 1e-3);
    }
}

TEST(BulletLaunch, HitsWithinItsReachOnly) {
    for (const LaunchCase& c : LAUNCH_CASES) {
        // Half a unit inside and outside the limit: the chick passes at 19.5 and 20.5 from the
        // target's centre, the chicken at 29.5 and 30.5.
        for (float beyond : {-0.5f, 0.5f}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(beyond);
            GameRig rig(fullGame());
            rig.addDataSetStubs(4);
            ProbeEnemy* target = makePlayerSideTarget(rig, Vector(0.0f, 0.0f));
            rig.step(2);
            // Along x past the target, 4 units a frame, radius 10 plus the reach off.
            launch(rig, c, Vector(-60.0f, 10.0f + c.reach + beyond), 0.0f, 200.0f);
            // Sixty frames carry the bird from x = -60 to 180, well past the target at 0, so a
            // miss is a real miss and a hit must count once only.
            rig.step(60);
            EXPECT_EQ(target->damageCalls, beyond < 0.0f ? 1 : 0);
        }
    }
}

TEST(BulletLaunch, FeathersOnlyAtHighDetail) {
    for (const LaunchCase& c : LAUNCH_CASES) {
        for (int detail : {1, 0}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(detail);
            GameRig rig(fullGame());
            rig.addDataSetStubs(4);
            rig.global->config.detailLevel = detail;
            // Slow on purpose: in the ten seconds below it covers 100 units and ends near x = 0
            // instead of flying off.
            launch(rig, c, Vector(-100.0f, 50.0f), 0.0f, 10.0f);
            // 200 checks: at 1 in 8 or 1 in 10, some shed.
            rig.step(500);
            if (detail > 0) {
                // Shedding is random, so only a count above zero is asked for. At 1 in 10, the
                // chance that 200 checks shed nothing is 0.9 to the power of 200, less than one in
                // a billion.
                EXPECT_GT(feathers(rig), 0);
            } else {
                EXPECT_EQ(feathers(rig), 0);
            }
        }
    }
}

TEST(BulletLaunch, HostileServerSpawnsThemBare) {
    GameRig rig(fullGame());
    rig.addDataSetStubs(4);
    std::vector<Bullet*> bare;
    for (const LaunchCase& c : LAUNCH_CASES)
        rig.onServer([&] {
            auto* b = static_cast<Bullet*>(static_cast<OqaBase*>(c.record->factory()));
            bare.push_back(
                createInOrder(b, GameRig::controllerOf(rig.server)->getLayer(LAYER_ENEMY_BULLETS), [](Bullet*) {}));
        });
    rig.step(3);
    for (Bullet* b : bare) {
        Bullet* twin = rig.twinOnClient(b);
        ASSERT_NE(twin, nullptr);
        // Drawing is forced on the client's twin, which has to work without launch data.
        rig.onClient([&] { twin->render(); });
    }
    rig.step(30);
    // The client must still be in the game after ticking both birds for 30 more frames.
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
}
