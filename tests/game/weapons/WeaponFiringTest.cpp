// The weapon's server tick in a game with the ship in play: when bursts
// start and shots fall for frame times and button presses, the heat each
// shot takes, what a client's tick does, the fire record's z, a power-up's
// new weapon, the statistics of a local game and the saved power level.
#include "game/weapons/Weapon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProfileData.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/weapons/WeaponHyperGun.h"
#include "support/ShipGame.h"

namespace {

// A weapon kind that counts its hooks and notes its shots.
class FiringProbeWeapon : public Weapon {
public:
    int starts = 0;
    int stops = 0;
    std::vector<Vector> shotPositions;
    std::vector<float> shotAngles;

    void startFiring() override { ++starts; }
    void stopFiring() override { ++stops; }
    void local_fire(const Vector& position, float angle) override {
        shotPositions.push_back(position);
        shotAngles.push_back(angle);
    }
};

// The ship in play and a probe weapon of the server's player beside the
// ship's own, ticked by hand with the server current.
class FiringProbeGame : public ShipGame {
public:
    FiringProbeWeapon probe;

    FiringProbeGame() {
        intoPlayUnshielded();
        onServer([&] { probe.local_setPlayerOwner(serverRecord()); });
    }

    // One server frame of the probe at time t: the button and readiness as
    // given, the heat gauge full before it. The heat the frame took, in millionths.
    int32_t frameAt(double t, double dt, bool bHeld, bool bOverheated) {
        PlayerObject* ship = serverShip();
        ship->heatReserve = PlayerObject::HEAT_SCALE;
        ship->bOverheated = bOverheated ? 1 : 0;
        serverRecord()->controls.bFire = bHeld;
        onServer([&] { probe.tick(t, dt); });
        return PlayerObject::HEAT_SCALE - ship->heatReserve;
    }
};

}  // namespace

TEST(WeaponFiring, BurstsAndShotsByFrameTimeAndPresses) {
    // Per frame: 'h' held, 'o' held while overheated, '.' released. Events:
    // 'S' start and a half-heat shot, 'F' a full shot, 'E' stop, '.' nothing.
    struct Case {
        const char* what;
        double dt;
        double fireInterval;
        const char* frames;
        const char* events;
    };
    const Case cases[] = {
        {"held from idle, interval of 4 frames", 0.03125, 0.125, "hhhhhhhhhh..", "S...F...F.E."},
        {"interval not a multiple of the frame", 0.046875, 0.125, "hhhhhhhh..", "S..F..F.E."},
        {"re-press 0.109 s after a shot waits for 0.15 s", 0.015625, 1.0, "h......hhhhhh", "SE........S.."},
        {"an overheat ends the burst; the next opens at half heat", 0.03125, 0.125, "hhhhhoooohhh",
         "S...FE...S.."},
        {"released while idle stops nothing", 0.03125, 0.125, "....", "...."},
    };
    for (const Case& c : cases) {
        FiringProbeGame game;
        game.probe.fireInterval = c.fireInterval;
        game.probe.heatPerShot = 0.25f;
        std::string events;
        for (int i = 0; c.frames[i]; ++i) {
            const int starts = game.probe.starts, stops = game.probe.stops;
            const size_t shots = game.probe.shotPositions.size();
            const int32_t heat = game.frameAt(1.0 + i * c.dt, c.dt, c.frames[i] != '.', c.frames[i] == 'o');
            const bool bShot = game.probe.shotPositions.size() == shots + 1;
            char e = '.';
            if (game.probe.stops == stops + 1 && !bShot) e = 'E';
            if (bShot && game.probe.starts == starts + 1 && heat == 125000) e = 'S';
            if (bShot && game.probe.starts == starts && heat == 250000) e = 'F';
            if (e == '.' && (heat != 0 || game.probe.shotPositions.size() != shots || game.probe.starts != starts ||
                             game.probe.stops != stops))
                e = '?';
            events += e;
        }
        EXPECT_EQ(events, c.events) << c.what;
    }
}

TEST(WeaponFiring, TheShotTravelsAtHalfPrecisionWithZZero) {
    FiringProbeGame game;
    game.probe.heatPerShot = 0.25f;
    PlayerObject* ship = game.serverShip();
    ship->position = Vector(3.3f, -100.1f, 7.0f);
    ship->heading = 0.3f;
    game.frameAt(1.0, 0.02, true, false);
    ASSERT_EQ(game.probe.shotPositions.size(), 1u);
    // The values the clients read: x, y and the angle as halves (truncated), z 0.
    EXPECT_EQ(game.probe.shotPositions[0].x, 3.298828125f);
    EXPECT_EQ(game.probe.shotPositions[0].y, -100.0625f);
    EXPECT_EQ(game.probe.shotPositions[0].z, 0.0f);
    EXPECT_EQ(game.probe.shotAngles[0], 0.2998046875f);
}

TEST(WeaponFiring, AClientTickChangesNothingAndSendsNothing) {
    ShipGame game;
    game.intoPlayUnshielded();
    auto* weapon = dynamic_cast<WeaponHyperGun*>(game.clientShip()->primaryWeapon.get());
    ASSERT_NE(weapon, nullptr);
    game.clientRecord()->controls.bFire = true;
    const int32_t sent = game.client->outPacket->usedLength();
    const int32_t heat = game.clientShip()->heatReserve;
    for (int i = 0; i < 3; ++i) game.onClient([&] { weapon->tick(20.0 + i, 0.5); });
    EXPECT_FALSE(weapon->bFiring);
    EXPECT_EQ(weapon->lastShotTime, 0.0);
    EXPECT_EQ(weapon->timeSinceShot, 0.0);
    EXPECT_EQ(weapon->statsTimer, 0.0);
    EXPECT_EQ(weapon->shotCount, 0);
    EXPECT_EQ(game.clientShip()->heatReserve, heat);
    EXPECT_EQ(game.client->outPacket->usedLength(), sent);
}

TEST(WeaponFiring, APowerUpBringsANewIdleWeapon) {
    ShipGame game;
    game.addDataSetStubs();
    game.intoPlayUnshielded();
    PlayerObject* ship = game.serverShip();
    game.serverRecord()->controls.bFire = true;
    Weapon* old = ship->primaryWeapon.get();
    game.onServer([&] { old->tick(30.0, 0.02); });
    ASSERT_TRUE(old->bFiring);
    ASSERT_EQ(old->lastShotTime, 30.0);
    // The new weapon may reuse the old one's memory: told apart by its UID.
    const int32_t oldUid = old->objectUID;

    game.onServer([&] { PlayerObjectInstallWeaponRPC::send(ship, 10, 1); });
    Weapon* fresh = ship->primaryWeapon.get();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh->objectUID, oldUid);
    EXPECT_FALSE(fresh->bFiring);
    EXPECT_EQ(fresh->lastShotTime, 0.0);
    EXPECT_EQ(fresh->powerLevel, 1);
    EXPECT_EQ(ship->heatReserve, 1000000);
    // Held on, the new weapon opens a burst at once with a half-heat shot
    // (level 1: 0.093 per shot): 1 - 0.0465 as the heat record's half, 0.953125.
    game.onServer([&] { fresh->tick(30.02, 0.02); });
    EXPECT_TRUE(fresh->bFiring);
    EXPECT_EQ(fresh->lastShotTime, 30.02);
    EXPECT_EQ(ship->heatReserve, 953125);
}

TEST(WeaponFiring, SecondsWithTheWeaponInTheProfileOfALocalGame) {
    // Frames of dt seconds: the statistics of the record for the game's
    // difficulty and wave, with a current frame rate of 50.
    struct Case {
        int32_t gameType;
        double dt;
        int frames;
        int32_t seconds;
    };
    const Case cases[] = {
        {0, 0.02, 125, 2}, {0, 0.3, 3, 0}, {0, 0.3, 4, 1}, {0, 0.3, 7, 1}, {0, 0.3, 8, 2}, {2, 0.02, 125, 0},
    };
    for (const Case& c : cases) {
        ShipGame game(c.gameType);
        for (GameController* gc : game.controllers()) {
            gc->setDifficulty(1);
            gc->setWaveIndex(37);
        }
        game.serverDoes([&] { PlayerObjectInstallWeaponRPC::send(game.serverShip(), 10, 3); });
        Weapon* weapon = game.serverShip()->primaryWeapon.get();
        Stats& stats = game.profile().waveStats[1][37];
        stats.reset();
        weapon->statsTimer = 0;
        OQA->fps = 50.0;
        for (int i = 0; i < c.frames; ++i) game.onServer([&] { weapon->tick(100.0 + i * c.dt, c.dt); });
        const std::string what =
            std::to_string(c.gameType) + " " + std::to_string(c.frames) + " x " + std::to_string(c.dt);
        EXPECT_EQ(stats.weaponSeconds[10], c.seconds) << what;
        EXPECT_EQ(stats.weaponSecondsTotal, c.seconds) << what;
        EXPECT_EQ(stats.frameRateSum, 50.0 * c.seconds) << what;
        EXPECT_EQ(stats.powerLevelSum, 3.0 * c.seconds) << what;
        for (int type = 0; type < 13; ++type)
            EXPECT_EQ(stats.weaponSeconds[type], type == 10 ? c.seconds : 0) << what << " type " << type;
    }
}

TEST(WeaponFiring, TheSavedPowerLevelAboveTheFloorOfALocalGame) {
    struct Case {
        int32_t gameType;
        bool bWhiteKnight;
        int32_t level;
        int32_t installed;
        int32_t saved;
    };
    const Case cases[] = {
        {0, true, 3, 5, 99}, {0, true, 6, 6, 6}, {0, false, 3, 3, 3}, {0, false, 0, 0, 99}, {2, false, 7, 7, 99},
    };
    for (const Case& c : cases) {
        ShipGame game(c.gameType);
        for (GameController* gc : game.controllers()) gc->setUnlockable(29, c.bWhiteKnight);
        game.profile().savedPowerLevel = 99;
        game.serverDoes([&] { PlayerObjectInstallWeaponRPC::send(game.serverShip(), 10, c.level); });
        const std::string what = std::to_string(c.gameType) + " " + std::to_string(c.level);
        EXPECT_EQ(game.serverShip()->primaryWeapon->powerLevel, c.installed) << what;
        EXPECT_EQ(game.clientShip()->primaryWeapon->powerLevel, c.installed) << what;
        EXPECT_EQ(game.profile().savedPowerLevel, c.saved) << what;
    }
}
