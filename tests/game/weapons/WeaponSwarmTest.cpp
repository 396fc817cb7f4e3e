// The swarm gun (its timing is in WeaponTimingTest): in a local game the four
// missiles of every level from their launch line, their paths from the
// shared draws (three a missile, the first knot on the launch point, the
// last 600 ahead within 100 to either side) alike on both peers, the recoil,
// the pitch, a held button, a late joiner and a host's extreme levels.
#include "game/weapons/WeaponSwarm.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "PointGunGame.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletSwarm0.h"
#include "game/projectiles/BulletSwarm1.h"
#include "game/session/GameClient.h"
#include "game/weapons/WeaponRPCs.h"

namespace {

std::vector<BulletSwarm*> missilesOf(const std::vector<Bullet*>& shots) {
    std::vector<BulletSwarm*> out;
    for (Bullet* b : shots) out.push_back(dynamic_cast<BulletSwarm*>(b));
    return out;
}

// Each missile as "Class x y": its launch point in the ship's frame, rounded.
std::string describeLaunch(const std::vector<BulletSwarm*>& missiles, const Vector& at, float angle) {
    std::ostringstream out;
    for (const BulletSwarm* m : missiles) {
        const float dx = m->launchPosition.x - at.x, dy = m->launchPosition.y - at.y;
        const float lx = dx * std::cos(angle) + dy * std::sin(angle);
        const float ly = -dx * std::sin(angle) + dy * std::cos(angle);
        out << (out.tellp() > 0 ? "; " : "") << (dynamic_cast<const BulletSwarm1*>(m) ? "BulletSwarm1" : "BulletSwarm0")
            << " " << std::lround(lx) << " " << std::lround(ly);
    }
    return out.str();
}

// Both missiles' knots and launch points bit for bit.
testing::AssertionResult samePaths(const BulletSwarm* a, const BulletSwarm* b) {
    if (!a || !b) return testing::AssertionFailure() << "missing missile";
    if (a->path.getSegmentCount() != b->path.getSegmentCount()) return testing::AssertionFailure() << "segment count";
    for (int32_t i = 0; i <= a->path.getSegmentCount(); ++i) {
        Vector va, ta, vb, tb;
        a->path.getKnot(i, &va, &ta);
        b->path.getKnot(i, &vb, &tb);
        const float fa[] = {va.x, va.y, ta.x, ta.y}, fb[] = {vb.x, vb.y, tb.x, tb.y};
        if (std::memcmp(fa, fb, sizeof fa) != 0) return testing::AssertionFailure() << "knot " << i;
    }
    return testing::AssertionSuccess();
}

}  // namespace

// Every level: four missiles from right to left on the line 20 behind the
// centre, each path 600 ahead from the launch point, its far knots q to the
// side with q from three draws below 200 less 100; the generators alike after.
TEST(WeaponSwarm, EveryLevelLaunchesFourMissilesOnSharedPaths) {
    struct Case {
        int32_t level;
        const char* launch;
    };
    const char* weak = "BulletSwarm0 -20 -20; BulletSwarm0 -20 -7; BulletSwarm0 -20 7; BulletSwarm0 -20 20";
    const char* strong = "BulletSwarm1 -20 -20; BulletSwarm1 -20 -7; BulletSwarm1 -20 7; BulletSwarm1 -20 20";
    const Case cases[] = {
        {INT32_MIN, ""}, {-1, ""},     {0, weak},     {1, weak},      {2, weak},
        {3, weak},       {4, weak},    {5, weak},     {6, weak},      {7, weak},
        {8, weak},       {9, weak},    {10, weak},    {19, weak},     {20, strong},
        {1000, strong},  {INT32_MAX, strong},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.install(WeaponSwarm::TYPE, c.level);
        ASSERT_EQ(0, std::memcmp(&game.server->netRandom, &game.client->netRandom, sizeof(NetRandom)));
        NetRandom replay = game.server->netRandom;
        const Vector at(100, -200, 0);
        const float angle = 0.3f;
        const std::vector<BulletSwarm*> missiles = missilesOf(game.fireExactly(at, angle));
        EXPECT_EQ(describeLaunch(missiles, at, angle), c.launch);
        auto* const allowed = NetRandom::drawAllowed;
        NetRandom::drawAllowed = &NetRandom::allowAlways;
        for (BulletSwarm* m : missiles) {
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->speed, 1000.0f);
            EXPECT_EQ(m->heading, angle);
            ASSERT_EQ(m->path.getSegmentCount(), 3);
            const float ahead[] = {0, 200, 400, 600};
            for (int k = 0; k < 4; ++k) {
                SCOPED_TRACE(k);
                const float q = k == 0 ? 0.0f : replay.getF(200.0f) - 100.0f;
                Vector v, t;
                m->path.getKnot(k, &v, &t);
                // Back into the launch frame.
                const float dx = v.x - m->launchPosition.x, dy = v.y - m->launchPosition.y;
                EXPECT_NEAR(dx * std::cos(angle) + dy * std::sin(angle), ahead[k], 1e-3);
                EXPECT_NEAR(-dx * std::sin(angle) + dy * std::cos(angle), q, 1e-3);
                EXPECT_LE(std::fabs(q), 100.0f);
                EXPECT_NEAR(t.x, 75.0f * std::cos(angle), 1e-4);
                EXPECT_NEAR(t.y, 75.0f * std::sin(angle), 1e-4);
            }
            EXPECT_TRUE(samePaths(m, GameRig::twin<BulletSwarm>(game.client, m->objectUID)));
        }
        NetRandom::drawAllowed = allowed;
        EXPECT_EQ(0, std::memcmp(&game.server->netRandom, &replay, sizeof(NetRandom)));
        EXPECT_EQ(0, std::memcmp(&game.client->netRandom, &replay, sizeof(NetRandom)));
        game.frame(1);
        EXPECT_TRUE(game.inLockStep(false));
        game.frame(60);
    }
}

// Every shot kicks the ship back and is heard once, by the client role,
// within a tenth around its level's pitch.
TEST(WeaponSwarm, EveryShotRecoilsAndIsHeardOnceNearItsPitch) {
    struct Case {
        int32_t level;
        size_t missiles;
        float lowest, highest;
    };
    const Case cases[] = {{-1, 0, 0.7f, 0.8f}, {0, 4, 0.7f, 0.8f}, {5, 4, 0.95f, 1.05f}, {10, 4, 1.2f, 1.3f},
                          {20, 4, 1.2f, 1.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PointGunGame game;
        game.install(WeaponSwarm::TYPE, c.level);
        Sound* sound = game.addSound(L"swarmWeaponSound");
        const int starts = game.soundStarts(sound);
        EXPECT_EQ(game.fireOnServer().size(), c.missiles);
        EXPECT_EQ(game.soundStarts(sound), starts);
        EXPECT_EQ(game.serverShip()->recoil.value, -16.0f);
        game.frame(1);
        for (PlayerObject* ship : {game.serverShip(), game.clientShip()}) {
            EXPECT_EQ(ship->recoil.from, -16.0f);
            EXPECT_EQ(ship->recoil.speed, 4.0f);
        }
        ASSERT_EQ(game.soundStarts(sound), starts + 1);
        const float rate = game.soundRates(sound).back();
        EXPECT_GE(rate, c.lowest - 1e-4f);
        EXPECT_LE(rate, c.highest + 1e-4f);
    }
}

TEST(WeaponSwarm, FireHeldShootsEveryFewFramesAlikeOnBothPeers) {
    // 50 frames a second; the interval rounded up to whole frames.
    struct Case {
        int32_t level;
        int framesApart;
    };
    const Case cases[] = {{0, 13}, {10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PointGunGame game;
        game.install(WeaponSwarm::TYPE, c.level);
        std::vector<int> shotFrames;
        std::set<int32_t> seen;
        for (int frame = 0; frame < 40; ++frame) {
            game.clientRecord()->controls.bFireLatch = true;
            game.frame(1);
            size_t made = 0;
            for (Bullet* b : PointGunGame::bulletsOn(game.server)) made += seen.insert(b->objectUID).second;
            if (made > 0) {
                EXPECT_EQ(made, 4u) << frame;
                shotFrames.push_back(frame);
            }
            ASSERT_TRUE(game.inLockStep(false)) << frame;
        }
        ASSERT_GE(shotFrames.size(), 3u);
        for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], c.framesApart) << i;
    }
}

// A client that joins after five shots takes the timing as 4-byte floats
// and the missiles in flight with their paths; the sixth shot is alike.
TEST(WeaponSwarm, ALateJoinerFiresTheSixthShotAlike) {
    PointGunGame game;
    game.install(WeaponSwarm::TYPE, 5);
    for (int i = 0; i < 5; ++i) {
        game.fireOnServer();
        game.frame(3);
    }
    GameClient* late = game.joinLateClient();
    ASSERT_NE(late, nullptr);
    Weapon* lateGun = game.clientGun(late);
    ASSERT_NE(lateGun, nullptr);
    EXPECT_EQ(lateGun->powerLevel, 5);
    EXPECT_EQ(lateGun->fireInterval, double(0.1495f));
    EXPECT_EQ(lateGun->firstShotDelay, double(0.15f));
    for (Bullet* b : PointGunGame::bulletsOn(game.server)) {
        auto* copy = GameRig::twin<BulletSwarm>(late, b->objectUID);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->path.getSegmentCount(), 3);
    }
    const std::vector<Bullet*> sixth = game.fireOnServer();
    ASSERT_EQ(sixth.size(), 4u);
    game.frame(1);
    for (Bullet* b : sixth) {
        auto* m = static_cast<BulletSwarm*>(b);
        EXPECT_TRUE(samePaths(m, GameRig::twin<BulletSwarm>(late, m->objectUID)));
        EXPECT_TRUE(samePaths(m, GameRig::twin<BulletSwarm>(game.client, m->objectUID)));
    }
    EXPECT_TRUE(game.inLockStep(false));
}
