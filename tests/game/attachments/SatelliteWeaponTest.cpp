// Satellite guns: the trigger the server runs (press, spin-up, start, shots
// at the kind's interval, release, stop), the shots every peer spawns alike,
// the counters both peers keep, and the vanish with the last shot.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SatelliteGunRig.h"
#include "app/Stats.h"
#include "game/attachments/SatelliteDock.h"
#include "game/attachments/SatelliteFlamethrower.h"
#include "game/attachments/SatelliteFluGun.h"
#include "game/attachments/SatelliteMicrogun.h"
#include "game/attachments/SatelliteRocket.h"
#include "game/attachments/SatelliteWeapon.h"
#include "game/attachments/SatelliteWeaponRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletFlamethrower.h"
#include "game/projectiles/BulletFluGlop.h"
#include "game/projectiles/BulletRocket.h"
#include "game/projectiles/BulletSatelliteMicrogun.h"

namespace {

using Log = std::vector<std::string>;

// What the server's trigger did for one gun, by held frame (1: the first).
struct Cadence {
    // Kept as a number, not a pointer, because the gun is deleted during the run and is looked up
    // afresh each frame.
    int32_t uid = 0;
    int32_t ammunition = 0;
    // Rounds seen at the previous frame; a difference from it is how a shot is noticed.
    int32_t lastRounds = 0;
    std::vector<int> shotFrames;
    // 0 means the gun still exists. Held frames count from 1, so a real deletion cannot be
    // mistaken for it.
    int deletedFrame = 0;
    // The newest projectile flew on after the deletion.
    bool bLastShotFlies = false;
};

int32_t satelliteShots(GameController* controller) { return controller->getWaveStats().satelliteShotsFired.get(); }

}  // namespace

// One control fires all four guns at once, each from its own dock, so a single run records four
// cadences side by side. The run only collects frames and flags; the checks follow at the end.
TEST(SatelliteWeapon, HeldFromStandstillEachKindFiresAtItsCadenceAndVanishesWithItsLastShot) {
    SatelliteGunGame game;
    SatelliteWeapon* guns[4] = {game.mount<SatelliteMicrogun>(0), game.mount<SatelliteFlamethrower>(1),
                                game.mount<SatelliteFluGun>(2), game.mount<SatelliteRocket>(3)};
    Cadence cadence[4];
    for (int k = 0; k < 4; ++k) {
        cadence[k].uid = guns[k]->objectUID;
        cadence[k].ammunition = guns[k]->ammunition;
    }
    auto bulletsOf = [&](int k, NetRole* role) -> size_t {
        switch (k) {
            case 0: return game.shots<BulletSatelliteMicrogun>(role).size();
            case 1: return game.shots<BulletFlamethrower>(role).size();
            case 2: return game.shots<BulletFluGlop>(role).size();
            default: return game.shots<BulletRocket>(role).size();
        }
    };
    int held = 0;
    bool bLockStep = true;
    bool bCountersAgree = true;
    // Runs n frames and compares the server's guns with the previous frame. Once the control has
    // first been seen, held goes on counting through the releases too, so it is a time line of
    // frames and not the length of the current press.
    auto run = [&](int n) {
        for (int f = 0; f < n; ++f) {
            game.frames(1);
            // Frame 1 is the server's first with the control held.
            if (held > 0 || game.serverRecord()->controls.bSatelliteFire) ++held;
            bool bShot = false;
            for (int k = 0; k < 4; ++k) {
                Cadence& c = cadence[k];
                if (c.deletedFrame) continue;
                auto* gun = GameRig::twin<SatelliteWeapon>(game.server, c.uid);
                // A gun that fires its last round is gone by the time it is looked up, so its
                // count is taken as the full ammunition. The step from ammunition - 1 to
                // ammunition then still registers as a shot. Without this the last shot of each
                // gun would be lost and the shot counts below would be one short.
                const int32_t rounds = gun ? gun->roundsFired : c.ammunition;
                if (rounds != c.lastRounds) {
                    c.shotFrames.push_back(held);
                    bShot = true;
                }
                c.lastRounds = rounds;
                if (!gun) {
                    c.deletedFrame = held;
                    // Read in the very frame the gun is found missing, while a projectile of its
                    // last shot can still be in the layer.
                    c.bLastShotFlies = bulletsOf(k, game.server) > 0;
                }
            }
            // The peers are compared just in frames with a shot, since that is where new objects
            // and counters could drift apart. The flags gather the outcome, so one early mismatch
            // does not flood the output with a failure per frame.
            if (!bShot) continue;
            bLockStep = bLockStep && game.inLockStep(false);
            for (int k = 0; k < 4; ++k) {
                auto* s = GameRig::twin<SatelliteWeapon>(game.server, cadence[k].uid);
                auto* c = GameRig::twin<SatelliteWeapon>(game.client, cadence[k].uid);
                // A gun missing on either peer has no pair to compare.
                if (!s || !c) continue;
                bCountersAgree = bCountersAgree && s->roundsFired == c->roundsFired;
            }
            auto* ms = GameRig::twin<SatelliteMicrogun>(game.server, cadence[0].uid);
            auto* mc = GameRig::twin<SatelliteMicrogun>(game.client, cadence[0].uid);
            // Besides the rounds, the microgun and the flamethrower each keep a shot counter of
            // their own, which must also match between the peers.
            if (ms && mc) bCountersAgree = bCountersAgree && ms->barrelShots == mc->barrelShots;
            auto* fs = GameRig::twin<SatelliteFlamethrower>(game.server, cadence[1].uid);
            auto* fc = GameRig::twin<SatelliteFlamethrower>(game.client, cadence[1].uid);
            if (fs && fc) bCountersAgree = bCountersAgree && fs->flameShots == fc->flameShots;
            bCountersAgree =
                bCountersAgree && satelliteShots(game.serverController()) == satelliteShots(game.clientController());
        }
    };
    // Taken before the first press, so that the difference at the end holds this run's shots
    // alone.
    const int32_t statsBefore = satelliteShots(game.serverController());
    game.bHolding = true;
    // Long enough to empty three of the guns: the microgun ends at 38 + 124 * 5 = 658, the
    // flamethrower at 13 + 99 * 5 = 508 and the flu gun at 1 + 14 * 51 = 715 at the latest. The
    // rocket, which needs a new press for each shot, is left with rounds to spare.
    run(800);
    // One rocket per press: released, then pressed again (3 s are long over).
    game.bHolding = false;
    run(2);
    game.bHolding = true;
    run(2);
    // Pressed again at once: the next waits for 3 s after that shot.
    game.bHolding = false;
    run(2);
    game.bHolding = true;
    // Read before the new press can reach the server, so the third rocket has to come later than
    // this frame.
    const int pressedAt = held;
    // The third rocket is due 150 or 151 frames after the second, so 160 frames leave a small
    // margin.
    run(160);

    const Cadence& micro = cadence[0];
    // The size is asserted first because the lines below index into the list, which would be out
    // of bounds if nothing had fired.
    ASSERT_EQ(micro.shotFrames.size(), 125u);
    // A spin-up of 0.75 s is 37.5 frames of 0.02 s, so frame 38 is the first with enough time
    // held.
    EXPECT_EQ(micro.shotFrames[0], 38);
    for (size_t i = 1; i < micro.shotFrames.size(); ++i)
        EXPECT_EQ(micro.shotFrames[i] - micro.shotFrames[i - 1], 5) << i;
    const Cadence& flame = cadence[1];
    ASSERT_EQ(flame.shotFrames.size(), 100u);
    EXPECT_EQ(flame.shotFrames[0], 13);
    for (size_t i = 1; i < flame.shotFrames.size(); ++i)
        EXPECT_EQ(flame.shotFrames[i] - flame.shotFrames[i - 1], 5) << i;
    const Cadence& flu = cadence[2];
    ASSERT_EQ(flu.shotFrames.size(), 15u);
    EXPECT_EQ(flu.shotFrames[0], 1);
    for (size_t i = 1; i < flu.shotFrames.size(); ++i) {
        // The interval may run out between two ticks, so a shot can fall one frame later than the
        // even 50.
        EXPECT_GE(flu.shotFrames[i] - flu.shotFrames[i - 1], 50) << i;
        EXPECT_LE(flu.shotFrames[i] - flu.shotFrames[i - 1], 51) << i;
    }
    const Cadence& rocket = cadence[3];
    ASSERT_EQ(rocket.shotFrames.size(), 3u);
    EXPECT_EQ(rocket.shotFrames[0], 1);
    // The second press fired at once, the third only 3 s (150 frames) after it.
    EXPECT_EQ(rocket.shotFrames[1], 803);
    EXPECT_GE(rocket.shotFrames[2] - rocket.shotFrames[1], 150);
    EXPECT_LE(rocket.shotFrames[2] - rocket.shotFrames[1], 151);
    EXPECT_GT(rocket.shotFrames[2], pressedAt);
    for (const Cadence& c : cadence) {
        EXPECT_EQ(c.deletedFrame, c.shotFrames.back()) << "the last shot and the deletion in one server tick";
        EXPECT_TRUE(c.bLastShotFlies);
    }
    EXPECT_TRUE(bLockStep) << "UID maps equal after every shot";
    EXPECT_TRUE(bCountersAgree);
    // One count per shot over all four kinds, 243 in total; the client must have reached the same
    // number by itself.
    EXPECT_EQ(satelliteShots(game.serverController()) - statsBefore, 125 + 100 + 15 + 3);
    EXPECT_EQ(satelliteShots(game.clientController()), satelliteShots(game.serverController()));
}

namespace {

// A microgun that logs its handlers, docked into the first dock.
struct LoggedMicrogun {
    // Must stay declared before gun, whose initializer mounts into this game; members are
    // initialized in the order of declaration.
    SatelliteGunGame game;
    TriggerLogMicrogun* gun = game.mount(0, new TriggerLogMicrogun());

    TriggerLogMicrogun* onClient() const { return game.twinOnClient(gun); }
    // Frames until the server's gun logged the entry; frames run (-1: not within the limit).
    int until(const std::string& entry, int limit) {
        // Entries logged before the call are ignored, so waiting for a second "fire" is not
        // satisfied by the first one.
        const size_t seen = gun->log.size();
        for (int n = 1; n <= limit; ++n) {
            game.frames(1);
            for (size_t i = seen; i < gun->log.size(); ++i)
                if (gun->log[i] == entry) return n;
        }
        return -1;
    }
};

}  // namespace

TEST(SatelliteTrigger, AReleaseDuringTheSpinUpSendsTheReleaseAloneAndFiresNothing) {
    LoggedMicrogun m;
    m.game.bHolding = true;
    ASSERT_GT(m.until("press", 5), 0);
    // With the frame of the press this makes 25 frames. Even if the release takes the full 5
    // frames allowed below, the hold ends at frame 30, short of the 38 that the spin-up needs.
    m.game.frames(24);  // 0.5 s held
    m.game.bHolding = false;
    ASSERT_GT(m.until("release", 5), 0);
    // A full second more, so that a spin-up that wrongly ran on after the release would show up as
    // a start or a shot.
    m.game.frames(50);
    // Neither "start" nor "stop" may appear: a gun that never started firing has nothing to stop.
    EXPECT_EQ(m.gun->log, (Log{"press", "release"}));
    EXPECT_EQ(m.onClient()->log, (Log{"press", "release"}));
    EXPECT_EQ(m.gun->roundsFired, 0);
    EXPECT_TRUE(m.game.shots<BulletSatelliteMicrogun>(m.game.server).empty());
}

TEST(SatelliteTrigger, PressedAgainJustAfterAShotWaitsForTheShotGapAndTheSpinUp) {
    struct Case {
        const char* name;
        double spinUp;
        // The held frame of the first shot after the new press (1: the
        // press), and the seconds from the previous shot to it.
        int firstShotFrame;
        double gapFrom, gapTo;
    };
    const Case cases[] = {
        {"the microgun's spin-up", 0.75, 38, 0.76, 1.0},
        {"no spin-up: the 0.1 s shot gap", 0.0, 3, 0.1, 0.1 + GameRig::FRAME + 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedMicrogun m;
        // Set on the server's gun alone; the client's copy keeps its own value, which does not
        // matter because the server decides when to fire.
        m.gun->spinUpTime = c.spinUp;  // server-side trigger state
        m.game.bHolding = true;
        ASSERT_GT(m.until("fire", 60), 0);
        const double shotAt = m.gun->lastShotTime;
        // Let go for one frame and press again: 0.04 s after the shot.
        m.game.bHolding = false;
        ASSERT_GT(m.until("release", 5), 0);
        m.game.bHolding = true;
        ASSERT_GT(m.until("press", 5), 0);
        // The frame of the press has already run and counts as 1, so 37 further frames give 38. A
        // time-out returns -1 and makes this 0, which matches no case.
        EXPECT_EQ(1 + m.until("fire", 60), c.firstShotFrame);
        EXPECT_GE(m.gun->lastShotTime - shotAt, c.gapFrom - 1e-9);
        EXPECT_LT(m.gun->lastShotTime - shotAt, c.gapTo - 1e-9);
        // The whole history is compared, so an extra shot before the release or a missing stop
        // fails too, even when the timing fits.
        EXPECT_EQ(m.gun->log, (Log{"press", "start", "fire", "release", "stop", "press", "start", "fire"}));
    }
}

TEST(SatelliteTrigger, HeldWhileTheShipFliesInItPressesOnItsFirstTickInPlay) {
    SatelliteGame game;
    ASSERT_GE(game.until(PlayerObject::STATE_FLYIN), 0);
    auto* gun = game.drop(Vector(0, 60, 0), Vector(0, 0, 0), new TriggerLogMicrogun());
    game.dock(0, gun);
    int frames = 0;
    int heldFlyingIn = 0;
    // The bound of 500 frames, 10 s, keeps a ship that never comes into play from hanging the
    // test.
    while (game.serverShip()->state != PlayerObject::STATE_PLAYING && frames < 500) {
        game.clientRecord()->controls.bSatelliteFireLatch = true;
        game.frame(1);
        ++frames;
        // The state is read again after the frame, because the frame that brings the ship into
        // play may already log the press.
        if (game.serverShip()->state != PlayerObject::STATE_PLAYING) {
            // Counts the frames in which the server itself saw the control held. Without them the
            // empty log would prove nothing.
            heldFlyingIn += game.serverRecord()->controls.bSatelliteFire;
            ASSERT_TRUE(gun->log.empty()) << frames;
        }
    }
    EXPECT_GT(heldFlyingIn, 10);
    ASSERT_EQ(game.serverShip()->state, PlayerObject::STATE_PLAYING);
    // The ship ticks its docks after its own state: the press falls in the
    // frame the ship came into play, or at the latest in the next.
    if (gun->log.empty()) {
        game.clientRecord()->controls.bSatelliteFireLatch = true;
        game.frame(1);
    }
    EXPECT_EQ(gun->log, (Log{"press"}));
    // The hold is timed from the press and not from the fly-in. Had the more than 10 held frames
    // before it counted, this would exceed 0.2 s instead of staying within two frames, 0.04 s.
    EXPECT_GT(gun->holdTime, 0.0);
    EXPECT_LE(gun->holdTime, 2 * GameRig::FRAME + 1e-9);
}

TEST(SatelliteTrigger, WhenTheShipDiesTheNextTickReleasesThenStops) {
    LoggedMicrogun m;
    m.game.bHolding = true;
    ASSERT_GT(m.until("fire", 60), 0);
    // Three frames and the one run after the death stay below the gap of 5 frames between shots,
    // so no further "fire" gets between the entries checked below.
    m.game.frames(3);
    m.game.onServer([&] { m.game.serverShip()->takeDamage(nullptr, nullptr, 1, 0, false, nullptr, Vector(0, 0, 0)); });
    ASSERT_EQ(m.game.serverShip()->state, PlayerObject::STATE_DEAD);
    EXPECT_EQ(m.gun->pDock.get(), nullptr);
    // Taken after the death, when the dock has already let go, so that the entries from here on
    // belong to the gun's next tick.
    const size_t before = m.gun->log.size();
    m.game.frames(1);
    ASSERT_GE(m.gun->log.size(), before + 2);
    EXPECT_EQ(m.gun->log[before], "release");
    EXPECT_EQ(m.gun->log[before + 1], "stop");
    // Ten more frames show that the release and the stop are sent once and not repeated each tick.
    m.game.frames(10);
    EXPECT_EQ(m.gun->log.size(), before + 2);
    EXPECT_FALSE(m.gun->bFiring);
    EXPECT_EQ(m.onClient()->log, m.gun->log);
}

TEST(SatelliteWeapon, TheWeaveOfFourOffsetsTakesAnyCountAndGoesOnAcrossALateJoinersStateCopy) {
    struct Case {
        int32_t shots;
        float offset;
    };
    // The offsets repeat every four shots, also below zero: -1 stands where 3 does and gives 0, -2
    // where 2 does and gives 4. INT32_MAX is at place 3 of its group and INT32_MIN at place 0.
    const Case cases[] = {{0, -4.0f}, {1, 0.0f},  {2, 4.0f},   {3, 0.0f},          {4, -4.0f},
                          {-1, 0.0f}, {-2, 4.0f}, {-4, -4.0f}, {INT32_MIN, -4.0f}, {INT32_MAX, 0.0f}};
    for (const Case& c : cases) EXPECT_EQ(SatelliteMicrogun::weaveOffset(c.shots), c.offset) << c.shots;
    // Wrapping from the largest to the smallest count moves from place 3 to place 0, so the weave
    // goes on without a jump.
    EXPECT_EQ(SatelliteWeapon::wrapIncrement(INT32_MAX), INT32_MIN);

    LoggedMicrogun m;
    m.game.bHolding = true;
    ASSERT_GT(m.until("fire", 60), 0);
    m.game.frames(10);  // three shots in all
    m.game.bHolding = false;
    m.game.frames(3);
    ASSERT_EQ(m.gun->barrelShots, 3);
    GameClient* late = m.game.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<SatelliteMicrogun>(late, m.gun->objectUID);
    ASSERT_NE(copy, nullptr);
    // This client joined after the three shots and ran none of them, so the value can only have
    // come with the state copy.
    EXPECT_EQ(copy->barrelShots, 3);
    EXPECT_EQ(copy->roundsFired, 3);
    m.game.bHolding = true;
    // The spin-up takes 38 frames and the next shot follows 5 later, so 45 frames bring at least
    // two more shots, the fourth and the fifth.
    m.game.frames(45);
    ASSERT_GE(m.gun->barrelShots, 5);
    EXPECT_EQ(copy->barrelShots, m.gun->barrelShots);
    // The bullets spawned after the copy lie where the first client's do:
    // both turned the same lateral offset from the shot's position.
    const auto bullets = m.game.shots<BulletSatelliteMicrogun>(m.game.client);
    // Keeps the loop below from passing without having compared anything.
    ASSERT_FALSE(bullets.empty());
    for (BulletSatelliteMicrogun* b : bullets) {
        auto* twin = GameRig::twin<BulletSatelliteMicrogun>(late, b->objectUID);
        ASSERT_NE(twin, nullptr);
        // Compared exactly: the fourth shot uses count 3 and offset 0, the fifth count 4 and
        // offset -4. A copy that had started again from 0 would place them at -4 and 0.
        EXPECT_EQ(twin->position.x, b->position.x);
        EXPECT_EQ(twin->position.y, b->position.y);
    }
    EXPECT_TRUE(m.game.inLockStep(false));
}

TEST(SatelliteWeapon, ClassesAndRecordsAreNamedByTheirHashes) {
    struct Case {
        RuntimeClass* record;
        const wchar_t* name;
    };
    const Case cases[] = {
        {&SatelliteWeapon::classRecord, L"SatelliteWeapon"},
        {&SatelliteMicrogun::classRecord, L"SatelliteMicrogun"},
        {&SatelliteFlamethrower::classRecord, L"SatelliteFlamethrower"},
        {&SatelliteFluGun::classRecord, L"SatelliteFluGun"},
        {&SatelliteRocket::classRecord, L"SatelliteRocket"},
        {&SatelliteWeaponFireRPC::classRecord, L"RPC_SatelliteWeapon_fire"},
        {&SatelliteWeaponPressTriggerRPC::classRecord, L"RPC_SatelliteWeapon_pressTrigger"},
        {&SatelliteWeaponReleaseTriggerRPC::classRecord, L"RPC_SatelliteWeapon_releaseTrigger"},
        {&SatelliteWeaponStartFiringRPC::classRecord, L"RPC_SatelliteWeapon_startFiring"},
        {&SatelliteWeaponStopFiringRPC::classRecord, L"RPC_SatelliteWeapon_stopFiring"},
    };
    // The expected names are spelled out because those of the records differ from their C++ class
    // names. A renamed class or record gets a different hash and fails here.
    for (const Case& c : cases) EXPECT_EQ(c.record->classID, hashClassName(c.name)) << c.name;
    // The kinds by type number, each a gun of the ships' docks.
    GameRig rig;
    // The stubs go in before any satellite is made.
    rig.addDataSetStubs(4);
    rig.onServer([&] {
        for (int32_t kind = 0; kind < Satellite::NUM_KINDS; ++kind) {
            // These satellites are never put into a layer, so the test owns them and frees each at
            // the end of its turn.
            std::unique_ptr<Satellite> s(Satellite::createByType(kind));
            EXPECT_EQ(s->satelliteKind, kind);
            EXPECT_EQ(s->dockCategory, 1);
        }
    });
}
