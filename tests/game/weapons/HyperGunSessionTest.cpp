// The hyper gun in a local game of a server and a client: the bullets of
// every level's pattern, a button held for two seconds at four levels with
// both peers alike after every frame, and a client that joins after five
// shots.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/projectiles/BulletHyperGun0.h"
#include "game/projectiles/BulletHyperGun1.h"
#include "game/session/GameClient.h"
#include "game/weapons/WeaponHyperGun.h"
#include "support/ShipGame.h"

namespace {

// The ship in play, facing up, with the data set's resources.
class HyperGunSession : public ShipGame {
public:
    HyperGunSession() {
        addDataSetStubs();
        intoPlayUnshielded();
    }

    void install(int32_t level) {
        serverDoes([&] { PlayerObjectInstallWeaponRPC::send(serverShip(), WeaponHyperGun::TYPE, level); });
    }
    WeaponHyperGun* serverGun() const { return dynamic_cast<WeaponHyperGun*>(serverShip()->primaryWeapon.get()); }
    // The live bullets of the player-bullet layer on a role, in layer order.
    static std::vector<BulletFast*> bulletsOn(NetRole* role) {
        std::vector<BulletFast*> out;
        for (BasicLink* l = controllerOf(role)->getLayer(LAYER_PLAYER_BULLETS)->firstChild; l; l = l->next)
            if (auto* b = dynamic_cast<BulletFast*>(static_cast<OqaBase*>(l)); b && !b->bDestroyRequested)
                out.push_back(b);
        return out;
    }
    // A bullet's flight: position, heading and velocity.
    using Flight = std::array<float, 6>;
    static Flight flightOf(const BulletFast* b) {
        return {b->position.x, b->position.y, b->position.z, b->heading, b->velocity.x, b->velocity.y};
    }
    // Every server bullet's twin on the role flies alike to the bit (both
    // ticked as often: shots made between frames).
    testing::AssertionResult bulletsAlikeOn(NetRole* role) const {
        for (BulletFast* a : bulletsOn(server)) {
            auto* b = twin<BulletFast>(role, a->objectUID);
            if (!b) return testing::AssertionFailure() << "no twin of bullet " << a->objectUID;
            if (std::memcmp(flightOf(a).data(), flightOf(b).data(), sizeof(Flight)) != 0)
                return testing::AssertionFailure()
                       << "bullet " << a->objectUID << " at " << a->position.x << ", " << a->position.y << " vs "
                       << b->position.x << ", " << b->position.y;
        }
        return testing::AssertionSuccess();
    }
};

// The bullets from `first` on as "muzzle class" words, each muzzle found
// from the bullet's offset to the fire position in the ship's frame.
std::string describeShot(const std::vector<BulletFast*>& bullets, size_t first, const Vector& at, float angle) {
    struct Muzzle {
        const char* name;
        float x, y;
    };
    static const Muzzle muzzles[] = {
        {"N", 15, 0},    {"A+", 10, 10},  {"A-", 10, -10}, {"B+", -15, 18},
        {"B-", -15, -18}, {"C+", -21, 26}, {"C-", -21, -26},
    };
    std::ostringstream out;
    for (size_t i = first; i < bullets.size(); ++i) {
        const BulletFast* b = bullets[i];
        const float dx = b->position.x - at.x, dy = b->position.y - at.y;
        // Back into the ship's frame.
        const float lx = dx * std::cos(angle) + dy * std::sin(angle);
        const float ly = -dx * std::sin(angle) + dy * std::cos(angle);
        const char* name = "?";
        for (const Muzzle& m : muzzles)
            if (std::fabs(lx - m.x) < 0.01f && std::fabs(ly - m.y) < 0.01f) name = m.name;
        const int kind = dynamic_cast<const BulletHyperGun1*>(b) ? 1 : dynamic_cast<const BulletHyperGun0*>(b) ? 0 : -1;
        out << (i > first ? " " : "") << name << " " << kind;
        if (b->speed != 1500.0f) out << "(speed " << b->speed << ")";
    }
    return out.str();
}

// Where the ship fires from as the fire record carries it.
float asHalf(float v) { return Packet::halfToFloat(Packet::floatToHalf(v)); }

}  // namespace

TEST(HyperGunSession, EveryLevelFiresItsPattern) {
    struct Case {
        int32_t level;
        const char* bullets;
    };
    const Case cases[] = {
        {-1, ""},
        {0, "N 1"},
        {1, "A+ 0 A- 0"},
        {2, "N 1 A+ 0 A- 0"},
        {3, "N 1 A+ 1 A- 1"},
        {4, "A+ 1 A- 1 B+ 0 B- 0"},
        {5, "A+ 1 A- 1 B+ 1 B- 1"},
        {6, "N 1 A+ 1 A- 1 B+ 1 B- 1"},
        {7, "A+ 1 A- 1 B+ 1 B- 1 C+ 0 C- 0"},
        {8, "A+ 1 A- 1 B+ 1 B- 1 C+ 1 C- 1"},
        {9, "N 1 A+ 1 A- 1 B+ 1 B- 1 C+ 0 C- 0"},
        {10, "N 1 A+ 1 A- 1 B+ 1 B- 1 C+ 1 C- 1"},
        {15, "N 1 A+ 1 A- 1 B+ 1 B- 1 C+ 1 C- 1"},
        {20, "N 1 A+ 1 A- 1 B+ 1 B- 1 C+ 1 C- 1"},
    };
    HyperGunSession game;
    for (const Case& c : cases) {
        game.install(c.level);
        const Vector at(asHalf(game.serverShip()->position.x), asHalf(game.serverShip()->position.y), 0);
        const float angle = asHalf(game.serverShip()->heading);
        const size_t before = HyperGunSession::bulletsOn(game.server).size();
        game.onServer([&] { game.serverGun()->fire(); });
        EXPECT_EQ(describeShot(HyperGunSession::bulletsOn(game.server), before, at, angle), c.bullets) << c.level;
        // The client makes the same bullets under the same UIDs.
        game.frame(1);
        EXPECT_TRUE(game.inLockStep(true)) << c.level;
        EXPECT_TRUE(game.bulletsAlikeOn(game.client)) << c.level;
        // Clear the field for the next row.
        game.frame(15);
    }
}

TEST(HyperGunSession, FireHeldTwoSecondsShootsEveryFewFramesAlikeOnBothPeers) {
    struct Case {
        int32_t level;
        int framesApart;
        size_t bulletsPerShot;
    };
    const Case cases[] = {{0, 10, 1}, {5, 9, 4}, {10, 8, 7}, {20, 5, 7}};
    for (const Case& c : cases) {
        HyperGunSession game;
        game.install(c.level);
        std::vector<int> shotFrames;
        std::set<int32_t> seen;
        int32_t count = game.serverGun()->shotCount;
        // Each peer's flights by bullet UID and path length flown: a shot
        // made inside the server's tick is ticked first on the client, so
        // the peers are compared after equal ticks.
        std::map<std::pair<int32_t, float>, HyperGunSession::Flight> flights[2];
        auto note = [&](int peer, NetRole* role) {
            for (BulletFast* b : HyperGunSession::bulletsOn(role))
                flights[peer][{b->objectUID, b->travelled}] = HyperGunSession::flightOf(b);
        };
        for (int frame = 0; frame < 100; ++frame) {
            // The owner holds the button; its records carry it to the server.
            game.clientRecord()->controls.bFireLatch = true;
            game.frame(1);
            size_t made = 0;
            for (BulletFast* b : HyperGunSession::bulletsOn(game.server)) made += seen.insert(b->objectUID).second;
            if (game.serverGun()->shotCount != count) {
                ASSERT_EQ(game.serverGun()->shotCount, count + 1) << c.level << " frame " << frame;
                count = game.serverGun()->shotCount;
                shotFrames.push_back(frame);
            }
            EXPECT_EQ(made, shotFrames.empty() || shotFrames.back() != frame ? 0 : c.bulletsPerShot)
                << c.level << " frame " << frame;
            // Same UIDs, classes and trees after every delivery.
            ASSERT_TRUE(game.inLockStep(false)) << c.level << " frame " << frame;
            note(0, game.server);
            note(1, game.client);
        }
        // Every bullet's flight alike to the bit after equal ticks.
        size_t compared = 0;
        for (const auto& [key, flight] : flights[0]) {
            auto other = flights[1].find(key);
            if (other == flights[1].end()) continue;
            ++compared;
            EXPECT_EQ(std::memcmp(flight.data(), other->second.data(), sizeof flight), 0)
                << c.level << " bullet " << key.first << " after " << key.second;
        }
        EXPECT_GE(compared, shotFrames.size() * c.bulletsPerShot * 5) << c.level;
        ASSERT_GE(shotFrames.size(), 2u) << c.level;
        for (size_t i = 1; i < shotFrames.size(); ++i)
            EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], c.framesApart) << c.level << " shot " << i;
        EXPECT_FALSE(game.serverShip()->isOverheated()) << c.level;
    }
}

TEST(HyperGunSession, AClientJoiningAfterFiveShotsSwingsOnAlike) {
    HyperGunSession game;
    game.install(10);
    for (int i = 0; i < 5; ++i) {
        game.onServer([&] { game.serverGun()->fire(); });
        game.frame(1);
    }
    ASSERT_EQ(game.serverGun()->shotCount, 5);
    game.frame(20);
    GameClient* late = game.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* lateGun = GameRig::twin<WeaponHyperGun>(late, game.serverGun()->objectUID);
    ASSERT_NE(lateGun, nullptr);
    EXPECT_EQ(lateGun->shotCount, 5);
    EXPECT_EQ(lateGun->powerLevel, 10);
    // The heat per shot travels as a half.
    EXPECT_EQ(lateGun->heatPerShot, 0.0749511719f);

    // The sixth shot turns its side pairs by the swing of count 5.
    const size_t before = HyperGunSession::bulletsOn(game.server).size();
    game.onServer([&] { game.serverGun()->fire(); });
    game.frame(1);
    const std::vector<BulletFast*> shot = HyperGunSession::bulletsOn(game.server);
    ASSERT_EQ(shot.size(), before + 7);
    EXPECT_NEAR(shot[before + 1]->heading - shot[before]->heading, -0.0353553f, 1e-6);
    for (size_t i = before; i < shot.size(); ++i) {
        auto* twin = GameRig::twin<BulletFast>(late, shot[i]->objectUID);
        ASSERT_NE(twin, nullptr) << i;
        EXPECT_EQ(twin->heading, shot[i]->heading) << i;
    }
    EXPECT_TRUE(game.bulletsAlikeOn(late));
    EXPECT_TRUE(game.inLockStep(false));
}

// A button held through a death: the new ship fires again once in play.
TEST(HyperGunSession, FireHeldThroughADeathShootsAgainAfterTheFlyIn) {
    HyperGunSession game;
    game.serverDoes([&] { PlayerInfoSetLivesRPC::send(game.serverRecord(), 5); });
    auto holdFor = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            game.clientRecord()->controls.bFireLatch = true;
            game.frame(1);
        }
    };
    holdFor(50);
    ASSERT_GT(game.serverGun()->shotCount, 2);
    game.serverDoes([&] { game.serverShip()->takeDamage(nullptr, nullptr, 1, 0, false, nullptr, Vector()); });
    ASSERT_EQ(game.serverShip()->state, PlayerObject::STATE_DEAD);
    for (int i = 0; i < 400 && game.serverShip()->state != PlayerObject::STATE_PLAYING; ++i) holdFor(1);
    ASSERT_EQ(game.serverShip()->state, PlayerObject::STATE_PLAYING);
    const int32_t before = game.serverGun()->shotCount;
    holdFor(50);
    EXPECT_GT(game.serverGun()->shotCount, before + 2);
}
