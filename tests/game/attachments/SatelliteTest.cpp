// Satellites: the drift every peer draws alike, the bounces off the play
// field's edges, the time-out and its vanish, the glide onto a dock and the
// kick-back while docked, and the drift away from the ship once released.
#include "game/attachments/Satellite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SatelliteRig.h"
#include "app/Global.h"
#include "engine/audio/Sound.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "fx/FlareEffect.h"
#include "game/attachments/SatelliteDock.h"
#include "game/attachments/SatelliteFlamethrower.h"
#include "game/attachments/SatelliteFluGun.h"
#include "game/attachments/SatelliteMicrogun.h"
#include "game/attachments/SatelliteRocket.h"
#include "game/effects/ExpandingRing.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "platform/ProgramRandom.h"
#include "support/ExpectFatal.h"

namespace {

// The angle of the velocity in [0, 2pi).
float driftAngle(const Vector& v) {
    float a = std::atan2(v.y, v.x);
    return a < 0 ? a + TWO_PI : a;
}

float driftSpeed(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

template <class T>
int vanishEffectCount(OqaBase* layer) {
    int n = 0;
    for (BasicLink* l = layer->firstChild; l; l = l->next) n += dynamic_cast<T*>(static_cast<OqaBase*>(l)) != nullptr;
    return n;
}

}  // namespace

TEST(Satellite, EveryPeerDrawsTheSameDrift) {
    SatelliteGame game;
    std::vector<Satellite*> dropped;
    OqaBase* layer = SatelliteGame::satelliteLayer(game.server);
    game.onServer([&] {
        for (int i = 0; i < 12; ++i)
            dropped.push_back(createInOrder(new Satellite(), layer, [&](Satellite* s) {
                SatelliteConstructRPC::send(s, Vector(10.0f * i, 20, 0));
            }));
    });
    game.frame(2);
    int differing = 0;
    for (Satellite* s : dropped) {
        Satellite* twin = game.twinOnClient(s);
        ASSERT_NE(twin, nullptr);
        // Bit for bit: both peers drew the same three numbers.
        EXPECT_EQ(twin->velocity.x, s->velocity.x);
        EXPECT_EQ(twin->velocity.y, s->velocity.y);
        EXPECT_EQ(s->velocity.z, 0.0f);
        // pi/16 to 3pi/16 into one of the quadrants, 100 to 200 units a second.
        const float a = driftAngle(s->velocity);
        const float inQuadrant = a - std::floor(a / (PI / 2)) * (PI / 2);
        EXPECT_GE(inQuadrant, PI / 16 - 1e-5f) << a;
        EXPECT_LT(inQuadrant, 3 * PI / 16 + 1e-5f) << a;
        EXPECT_GE(driftSpeed(s->velocity), 100.0f - 1e-3f);
        EXPECT_LT(driftSpeed(s->velocity), 200.0f + 1e-3f);
        differing += s->velocity.x != dropped[0]->velocity.x;
    }
    EXPECT_GT(differing, 0) << "every satellite drew its own drift";
}

TEST(Satellite, BouncesOffTheEdgesOnlyWhenLeaving) {
    struct Case {
        const char* name;
        Vector at, velocity, expected;
        int bounces;
    };
    // The play field: x -400 .. 400, y -240 .. 240.
    const Case cases[] = {
        {"inside", Vector(0, 0, 0), Vector(150, 150, 0), Vector(150, 150, 0), 0},
        {"inward from the left", Vector(-450, 0, 0), Vector(150, 0, 0), Vector(150, 0, 0), 0},
        {"inward from above", Vector(0, 300, 0), Vector(20, -150, 0), Vector(20, -150, 0), 0},
        {"outward past the left", Vector(-450, 0, 0), Vector(-150, 20, 0), Vector(150, 20, 0), 1},
        {"outward past the right", Vector(450, 0, 0), Vector(150, 30, 0), Vector(-150, 30, 0), 1},
        {"outward past the top", Vector(0, 300, 0), Vector(20, 150, 0), Vector(20, -150, 0), 1},
        {"outward past the bottom", Vector(0, -300, 0), Vector(20, -150, 0), Vector(20, 150, 0), 1},
        {"a corner", Vector(450, 300, 0), Vector(150, 150, 0), Vector(-150, -150, 0), 1},
        {"past a corner, leaving by one edge", Vector(-450, -300, 0), Vector(-150, 150, 0), Vector(150, 150, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SatelliteGame game;
        auto* s = game.drop(c.at, c.velocity, new MotionCountingSatellite());
        game.frame(4);
        auto* twin = game.twinOnClient(s);
        ASSERT_NE(twin, nullptr);
        for (MotionCountingSatellite* peer : {s, twin}) {
            EXPECT_EQ(peer->velocity.x, c.expected.x);
            EXPECT_EQ(peer->velocity.y, c.expected.y);
            // The placement was the first.
            EXPECT_EQ(peer->motions, 1 + c.bounces);
        }
    }
}

TEST(Satellite, VanishesAfterFifteenSecondsOfDrifting) {
    struct Case {
        int32_t detail;
        int rings;
    };
    // The ring only at high detail; the flare and the beep always.
    const Case cases[] = {{1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        SatelliteGame game;
        GLOBAL->config.detailLevel = c.detail;
        Sound* beep = static_cast<Sound*>(game.resources->find(L"negativeBeep", true));
        Satellite* s = game.drop(Vector(0, 100, 0), Vector(0, 0, 0));
        const int32_t uid = s->objectUID;
        // Two frames have passed since the drop.
        game.frame(740);
        ASSERT_NE(game.server->lookupObject(uid), nullptr) << "at 14.84 s";
        double seconds = 14.84;
        while (game.server->lookupObject(uid) && seconds < 16) {
            game.frame(1);
            seconds += GameRig::FRAME;
        }
        EXPECT_GE(seconds, 15.0 - 1e-6);
        EXPECT_LE(seconds, 15.04 + 1e-6);
        // The client sees the vanish as its copy goes.
        OqaBase* effects = game.clientController()->getLayer(LAYER_EFFECTS_FRONT);
        int frames = 0;
        while (game.client->lookupObject(uid) && frames++ < 10) game.frame(1);
        EXPECT_EQ(game.client->lookupObject(uid), nullptr);
        EXPECT_EQ(vanishEffectCount<ExpandingRing>(effects), c.rings);
        EXPECT_EQ(vanishEffectCount<FlareEffect>(effects), 1);
        EXPECT_EQ(game.soundStarts(beep), 1);
        // Nothing on the server.
        EXPECT_EQ(vanishEffectCount<FlareEffect>(game.serverController()->getLayer(LAYER_EFFECTS_FRONT)), 0);
    }
}

TEST(Satellite, DockedItGlidesOntoTheMovingDockInOneSecond) {
    SatelliteGame game;
    game.intoPlayUnshielded();
    game.steer(Vector(-100, 0, 0));
    game.frame(2);
    Satellite* s = game.drop(Vector(150, 150, 0), Vector(0, 0, 0), new SatelliteMicrogun());
    game.dock(0, s);
    SatelliteDock* dock = game.dockOf(game.server, 0);
    // The ship keeps moving right, 4 units a frame.
    auto distanceToDock = [](Satellite* sat, SatelliteDock* d) { return driftSpeed(sat->position - d->position); };
    for (int i = 0; i < 60; ++i) {
        game.steer(Vector(-100.0f + 4.0f * i, 0, 0));
        game.frame(1);
        // Two frames of the glide ran in dock(); half way in time it is 3/4 of the way.
        if (i == 22) {
            EXPECT_GT(distanceToDock(s, dock), 20.0f);
        }
    }
    // The ship still moves in the last frame, a frame behind its owner's steering.
    EXPECT_NEAR(game.serverShip()->logicalPosition.x, 132.0f, 0.01f);
    for (NetRole* role : {static_cast<NetRole*>(game.server), static_cast<NetRole*>(game.client)}) {
        Satellite* peer = GameRig::twin<Satellite>(role, s->objectUID);
        EXPECT_LT(distanceToDock(peer, game.dockOf(role, 0)), 0.01f);
        EXPECT_EQ(peer->pDock.get(), game.dockOf(role, 0));
        EXPECT_EQ(peer->parent, nullptr);
    }
}

TEST(Satellite, AKickBackAlongTheShipsHeadingEasesBackInAQuarterSecond) {
    SatelliteGame game;
    game.intoPlayUnshielded();
    game.steer(Vector(0, 0, 0));
    Satellite* s = game.drop(Vector(150, 150, 0), Vector(0, 0, 0), new SatelliteMicrogun());
    game.dock(2, s);
    game.frame(60);
    SatelliteDock* dock = game.dockOf(game.server, 2);
    struct Case {
        double delta;
        // Units behind the dock along the ship's heading (up).
        float behind;
    };
    // Fastest at first: 1 - (1 - t)^2 of the way back at t = 4 x time.
    const Case cases[] = {{0.0, 8.0f}, {0.0625, 4.5f}, {0.0625, 2.0f}, {0.0625, 0.5f}, {0.0625, 0.0f}, {0.5, 0.0f}};
    game.onServer([&] {
        SatelliteSetRecoilRPC::send(s, -8.0f, 4.0f);
        double time = 0;
        for (const Case& c : cases) {
            time += c.delta;
            dock->tick(time, c.delta);
            EXPECT_NEAR(s->position.x, dock->position.x, 1e-4f) << time;
            EXPECT_NEAR(dock->position.y - s->position.y, c.behind, 1e-4f) << time;
        }
    });
}

TEST(Satellite, DockedItNeitherBouncesNorTimesOut) {
    SatelliteGame game;
    game.intoPlayUnshielded();
    // At the bottom of the ship's rectangle the fifth dock lies below the play field.
    game.steer(Vector(0, -190, 0));
    game.frame(2);
    auto* s = game.drop(Vector(0, 0, 0), Vector(0, -150, 0), new MotionCountingSatellite());
    s->dockCategory = 1;
    game.onServer([&] { s->lifetime = 0.05; });
    game.dock(4, s);
    game.frame(100);
    SatelliteDock* dock = game.dockOf(game.server, 4);
    EXPECT_LT(dock->position.y, -240.0f);
    auto* twin = game.twinOnClient(s);
    ASSERT_NE(twin, nullptr);
    for (MotionCountingSatellite* peer : {s, twin}) {
        EXPECT_NE(peer->pDock.get(), nullptr);
        EXPECT_FALSE(peer->bDestroyRequested);
        EXPECT_EQ(peer->motions, 1);
        EXPECT_EQ(peer->velocity.y, -150.0f);
    }
    EXPECT_EQ(s->lifetime, 0.05);
    EXPECT_NEAR(s->position.y, dock->position.y, 0.01f);
}

TEST(Satellite, ReleasedItDriftsAwayFromTheShipWithAFreshLifetime) {
    // Seeds of the server's program-wide generator, which draws the release drift.
    const uint32_t seeds[] = {1, 77, 4242, 90210};
    std::vector<float> speeds;
    for (uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        SatelliteGame game;
        game.intoPlayUnshielded();
        game.steer(Vector(0, 0, 0));
        game.frame(2);
        Satellite* s = game.drop(Vector(150, 150, 0), Vector(0, 0, 0), new SatelliteFluGun());
        game.dock(0, s);
        game.frame(60);
        Satellite* twin = game.twinOnClient(s);
        ASSERT_NE(twin, nullptr);
        // Caught late in its life.
        s->lifetime = twin->lifetime = 0.1;
        const Vector ship = game.serverShip()->position;
        const Vector from = s->position;
        // The ship dies: its docks let go.
        game.onServer([&] {
            seedProgramRandom(seed);
            game.serverShip()->takeDamage(nullptr, nullptr, 1, 0, false, nullptr, Vector(0, 0, 0));
            EXPECT_EQ(s->lifetime, 15.0);
        });
        game.frame(2);
        EXPECT_EQ(twin->lifetime, 15.0);
        for (Satellite* peer : {s, twin}) {
            EXPECT_EQ(peer->pDock.get(), nullptr);
            EXPECT_EQ(peer->playerOwner.get(), nullptr);
        }
        EXPECT_EQ(s->parent, SatelliteGame::satelliteLayer(game.server));
        EXPECT_EQ(twin->parent, SatelliteGame::satelliteLayer(game.client));
        // The server's drift, as its peers got it.
        EXPECT_NEAR(twin->velocity.x, s->velocity.x, 0.13f);
        EXPECT_NEAR(twin->velocity.y, s->velocity.y, 0.13f);
        // Away from the ship, give or take pi/16.
        const float away = std::atan2(from.y - ship.y, from.x - ship.x);
        float off = std::atan2(s->velocity.y, s->velocity.x) - away;
        if (off > PI) off -= TWO_PI;
        if (off < -PI) off += TWO_PI;
        EXPECT_LE(std::fabs(off), PI / 16 + 1e-5f);
        const float speed = driftSpeed(s->velocity);
        EXPECT_GE(speed, 100.0f);
        EXPECT_LT(speed, 200.0f);
        speeds.push_back(speed);
    }
    EXPECT_NE(speeds[0], speeds[1]);
}

TEST(Satellite, CreateByTypeMakesTheFourGuns) {
    struct Case {
        int32_t type;
        RuntimeClass* cls;
        // The body's first frame; none for the rocket, which draws its rack.
        const wchar_t* body;
    };
    const Case cases[] = {
        {0, &SatelliteMicrogun::classRecord, L"satelliteMicrogun:0"},
        {1, &SatelliteFlamethrower::classRecord, L"satelliteFlamethrower:0"},
        {2, &SatelliteFluGun::classRecord, L"satelliteFlugun:0"},
        {3, &SatelliteRocket::classRecord, nullptr},
    };
    SatelliteGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Satellite* made = game.drop(Vector(0, 0, 0), Vector(0, 0, 0), Satellite::createByType(c.type));
        // A client's flu gun pumps from a quarter of its cycle to its rest on frame 0.
        if (c.type == Satellite::KIND_FLU_GUN) game.frame(40);
        Satellite* twin = game.twinOnClient(made);
        ASSERT_NE(twin, nullptr);
        const Skin* body = c.body ? static_cast<Skin*>(game.resources->find(c.body, true)) : nullptr;
        for (Satellite* peer : {made, twin}) {
            EXPECT_EQ(peer->getRuntimeClass(), c.cls);
            EXPECT_EQ(peer->satelliteKind, c.type);
            EXPECT_EQ(peer->dockCategory, 1);
            EXPECT_EQ(peer->pSkin, body);
        }
    }
}

TEST(SatelliteDeathTest, AnUnknownTypeIsFatal) {
    for (int32_t type : {-1, 4}) {
        SCOPED_TRACE(type);
        EXPECT_FATAL(
            {
                SatelliteGame game;
                Satellite::createByType(type);
            },
            "Unknown Satellite type\\.");
    }
}
