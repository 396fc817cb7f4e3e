// The uzi and its outlets: constants and records, the outlets and scatter
// of every level on both peers, the seeded scatter of the server's rays,
// their reach and width, tracers and sparks by detail, the muzzle flash,
// the shot cadence, and what a hostile server may send.
#include "game/weapons/WeaponUzi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../enemies/EnemyProbes.h"
#include "BeamGame.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "game/controller/GameController.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/effects/UziTracer.h"
#include "game/framework/CreateInOrder.h"
#include "game/program/GameGlobal.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/OutletUzi.h"
#include "game/projectiles/OutletUziRPCs.h"
#include "platform/ProgramRandom.h"
#include "support/ExpectFatal.h"

namespace {

constexpr float PI_F = 3.1415927f;

std::vector<OutletUzi*> uzisOf(const Weapon* weapon) {
    std::vector<OutletUzi*> out;
    for (BasicLink* l = weapon->firstChild; l; l = l->next)
        if (auto* o = dynamic_cast<OutletUzi*>(static_cast<OqaBase*>(l)); o && isLive(o)) out.push_back(o);
    return out;
}

template <class T>
std::vector<T*> effectsOn(NetRole* role, PlayLayer layer) {
    std::vector<T*> out;
    for (BasicLink* l = GameRig::controllerOf(role)->getLayer(layer)->firstChild; l; l = l->next)
        if (auto* e = dynamic_cast<T*>(static_cast<OqaBase*>(l)); e && isLive(e)) out.push_back(e);
    return out;
}

// An uzi outlet of the player at the ship's centre, made on the server.
OutletUzi* uziOutlet(BeamGame& game, float angleOffset, float spread) {
    OutletUzi* made = nullptr;
    game.onServer([&] {
        made = createInOrder<OutletUzi>(new OutletUzi(),
                                        GameRig::controllerOf(game.server)->getLayer(LAYER_PLAYER_BULLETS),
                                        [&](OutletUzi* o) {
                                            o->construct(game.serverRecord(), Vector(0, 0, 0), 0.0f, angleOffset,
                                                         spread);
                                        });
    });
    game.frame(2);
    return made;
}

// A tracer's far end and length.
float tracerLength(const UziTracer* t) { return t->stretch * t->pSkin->size.width; }

}  // namespace

TEST(WeaponUzi, ConstantsAndRecords) {
    Oqa engine{Oqa::BareTag{}};
    WeaponUzi uzi;
    EXPECT_EQ(uzi.weaponType, 11);
    EXPECT_EQ(uzi.fireInterval, 0.095);
    EXPECT_EQ(uzi.firstShotDelay, 0.0475);
    EXPECT_EQ(uzi.heatPerShot, 0.04f);
    EXPECT_EQ(uzi.powerLevel, -1);
    EXPECT_EQ(uzi.flashValue.value, 0.0f);
    EXPECT_EQ(uzi.flashSprite.position.x, 15.0f);
    OutletUzi outlet;
    EXPECT_EQ(outlet.damage, 80);
    EXPECT_EQ(outlet.damageTypeMask, 64);
    EXPECT_FALSE(outlet.bDiesOnHit);
    EXPECT_FALSE(outlet.bCountsInStats);
    EXPECT_EQ(OutletUzi::classRecord.parentClass, &BulletOutlet::classRecord);
    struct Case {
        uint32_t id;
        const wchar_t* name;
    };
    const Case cases[] = {
        {0x0ab8a4f6u, L"_0ab8a4f6"},
        {0x33b8d3ebu, L"_33b8d3eb"},
        {hashClassName(L"RPC_OutletUzi_construct"), nullptr},
        {hashClassName(L"RPC_OutletUzi_createUziEffect"), nullptr},
    };
    for (const Case& c : cases) {
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(c.id);
        ASSERT_NE(record, nullptr) << c.id;
        if (c.name) {
            EXPECT_EQ(record->name, c.name);
        }
        EXPECT_EQ(record->parentClass, &RPC::classRecord);
    }
}

TEST(WeaponUzi, EveryLevelBuildsItsOutletsAlikeOnBothPeers) {
    struct Case {
        int32_t level;
        size_t outlets;
        float spread;
    };
    const Case cases[] = {
        {-1, 0, 0.0f},       {0, 2, 1.570796f},   {1, 2, 1.433352f},  {2, 3, 1.295907f}, {9, 6, 0.333794f},
        {10, 7, 0.196350f},  {19, 7, 0.196350f},  {20, 9, 0.196350f}, {1000, 9, 0.196350f},
    };
    BeamGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.installKind(WeaponUzi::TYPE, c.level);
        for (Weapon* w : {game.serverWeapon(), game.clientWeapon()}) {
            ASSERT_NE(dynamic_cast<WeaponUzi*>(w), nullptr);
            const std::vector<OutletUzi*> outlets = uzisOf(w);
            EXPECT_EQ(outlets.size(), c.outlets);
            for (OutletUzi* o : outlets) {
                EXPECT_EQ(o->position.x, 0.0f);
                EXPECT_EQ(o->position.y, 0.0f);
                EXPECT_EQ(o->angleOffset, 0.0f);
                // The spread travels as a half.
                EXPECT_NEAR(o->spread, c.spread, 1e-3);
            }
        }
        EXPECT_TRUE(game.inLockStep(false));
    }
}

// 2,000 rays at a spread of pi/2 from a seeded generator: all within pi/4
// of the heading, 67 to 74 % within pi/8 (the square of a uniform draw is
// below a half 70.7 % of the time), both sides alike.
TEST(WeaponUzi, TheServersScatterIsDenserInTheMiddle) {
    Oqa engine{Oqa::BareTag{}};
    OutletUzi outlet;
    outlet.spread = PI_F / 2;
    seedProgramRandom(68002u);
    int inner = 0, left = 0;
    for (int i = 0; i < 2000; ++i) {
        const float d = outlet.scatterAngle(1.0f) - 1.0f;
        EXPECT_LE(std::fabs(d), PI_F / 4 + 1e-6f) << i;
        inner += std::fabs(d) < PI_F / 8;
        left += d > 0.0f;
    }
    EXPECT_GE(inner, 1340);
    EXPECT_LE(inner, 1480);
    EXPECT_GE(left, 900);
    EXPECT_LE(left, 1100);
}

// A shot's ray is the one the generator's next two draws give; with nothing
// in the way it reaches the play field's height plus its width (1280 at
// zoom 1). The client draws a tracer from the ship's centre to its end.
TEST(WeaponUzi, AMissReachesTheFieldsHeightPlusWidth) {
    BeamGame game;
    OutletUzi* o = uziOutlet(game, 0.0f, PI_F / 2);
    for (uint32_t seed : {1u, 2u, 3u}) {
        seedProgramRandom(seed);
        const float expected = o->scatterAngle(o->heading);
        seedProgramRandom(seed);
        const size_t before = effectsOn<UziTracer>(game.client, LAYER_EFFECTS_MIDDLE).size();
        game.onServer([&] { o->server_onFire(); });
        game.frame(1);
        const std::vector<UziTracer*> tracers = effectsOn<UziTracer>(game.client, LAYER_EFFECTS_MIDDLE);
        ASSERT_EQ(tracers.size(), before + 1) << seed;
        const UziTracer* t = tracers.back();
        // The end travels as halves (steps of 1 beyond 1024).
        EXPECT_NEAR(tracerLength(t), 1280.0f, 1.5f) << seed;
        EXPECT_NEAR(std::atan2(t->position.y, t->position.x), expected, 2e-3) << seed;
        game.frame(15);
    }
    EXPECT_EQ(BeamGame::shotsFired(game.server), 3);
}

// Without scatter, straight up: a circle of radius 10 is hit only while its
// centre lies closer than 10 to the ray; a hit ends the tracer on it.
TEST(WeaponUzi, ARayNeedsTheCentreWithinTheRadius) {
    struct Case {
        float beside;
        bool bHit;
    };
    const Case cases[] = {{9.5f, true}, {10.5f, false}, {-9.5f, true}, {-10.5f, false}, {0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beside);
        BeamGame game;
        ProbeEnemy* enemy = game.target(Vector(c.beside, 200, 0), 10.0f);
        OutletUzi* o = uziOutlet(game, 0.0f, 0.0f);
        game.onServer([&] { o->server_onFire(); });
        game.frame(1);
        EXPECT_EQ(enemy->hitPoints, c.bHit ? 100000 - 80 : 100000);
        EXPECT_EQ(BeamGame::shotsImpacted(game.client), c.bHit ? 1 : 0);
        const std::vector<UziTracer*> tracers = effectsOn<UziTracer>(game.client, LAYER_EFFECTS_MIDDLE);
        ASSERT_EQ(tracers.size(), 1u);
        EXPECT_EQ(tracerLength(tracers[0]) < 300.0f, c.bHit);
    }
}

// Every shot draws a tracer; one spark is thrown above detail 0 only; the
// server draws nothing.
TEST(WeaponUzi, TracerAlwaysSparkByDetail) {
    const int32_t details[] = {0, 1, 2};
    for (int32_t detail : details) {
        SCOPED_TRACE(detail);
        BeamGame game;
        game.global->config.detailLevel = detail;
        OutletUzi* o = uziOutlet(game, 0.0f, PI_F / 16);
        game.onServer([&] { o->server_onFire(); });
        game.frame(1);
        EXPECT_EQ(effectsOn<UziTracer>(game.client, LAYER_EFFECTS_MIDDLE).size(), 1u);
        EXPECT_EQ(effectsOn<SpriteBurstEmitter>(game.client, LAYER_EFFECTS_FRONT).size(), detail > 0 ? 1u : 0u);
        EXPECT_TRUE(effectsOn<UziTracer>(game.server, LAYER_EFFECTS_MIDDLE).empty());
    }
}

// A shot through the weapon: the sound at the level's pitch, every outlet's
// ray, the kick back by 32 at speed 1; on the client the flash at full
// alpha, gone 0.1 s later; none on the server.
TEST(WeaponUzi, AShotSoundsFlashesAndRecoils) {
    struct Case {
        int32_t level;
        float pitch;
        size_t rays;
    };
    const Case cases[] = {{0, 0.5f, 2}, {5, 0.75f, 4}, {10, 1.0f, 7}, {20, 1.0f, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        BeamGame game;
        game.installKind(WeaponUzi::TYPE, c.level);
        Sound* sound = game.addSound(L"uziWeaponSound");
        const int starts = game.soundStarts(sound);
        auto* server = static_cast<WeaponUzi*>(game.serverWeapon());
        auto* client = static_cast<WeaponUzi*>(game.clientWeapon());
        game.onServer([&] { server->fire(); });
        EXPECT_EQ(BeamGame::shotsFired(game.server), int32_t(c.rays));
        EXPECT_EQ(game.serverShip()->recoil.from, -32.0f);
        EXPECT_EQ(game.serverShip()->recoil.speed, 1.0f);
        game.frame(1);
        ASSERT_EQ(game.soundStarts(sound), starts + 1);
        EXPECT_NEAR(game.soundRates(sound).back(), c.pitch, 1e-3);
        EXPECT_EQ(effectsOn<UziTracer>(game.client, LAYER_EFFECTS_MIDDLE).size(), c.rays);
        EXPECT_EQ(client->flashSprite.color >> 24, 255u);
        EXPECT_GT(client->flashValue.value, 0.0f);
        EXPECT_EQ(server->flashValue.value, 0.0f);
        game.frame(5);
        EXPECT_EQ(client->flashValue.value, 0.0f);
    }
}

// The owner holds the button at 50 frames a second: a shot every 5 frames
// (0.095 s rounded up to whole frames), the first at half heat (0.02, less
// a frame's cooling). Let go right after the shot of frame 16 and held
// again from frame 18, the new burst waits until 0.0475 s have passed
// since that shot: frame 19 (0.04 s at frame 18 is too soon).
TEST(WeaponUzi, ShotsEveryFiveFramesAndANewBurstAfterTheDelay) {
    BeamGame game;
    game.installKind(WeaponUzi::TYPE, 0);
    std::vector<int> shotFrames;
    std::vector<int32_t> heats;
    int32_t fired = 0;
    for (int frame = 0; frame < 40; ++frame) {
        game.clientRecord()->controls.bFireLatch = frame < 16 || frame > 17;
        const int32_t heat = game.serverShip()->heatReserve;
        game.frame(1);
        if (BeamGame::shotsFired(game.server) != fired) {
            shotFrames.push_back(frame);
            heats.push_back(heat - game.serverShip()->heatReserve);
        }
        fired = BeamGame::shotsFired(game.server);
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{1, 6, 11, 16, 19, 24, 29, 34, 39}));
    ASSERT_GE(heats.size(), 2u);
    EXPECT_NEAR(heats[0], 20000, 100);
    EXPECT_NEAR(heats[1], 40000, 100);
}

// A server may spawn a bare uzi outlet and fire it or send it a tracer:
// the client copies, ticks and draws it without a crash and without a
// tracer; a tracer past the half floats ends the game as malformed.
TEST(WeaponUzi, HostileServer) {
    enum Kind { BARE_SHOT, BARE_TRACER, ENDLESS_END };
    struct Case {
        const char* name;
        Kind kind;
        bool bMalformed;
    };
    const Case cases[] = {
        {"a bare outlet's shot", BARE_SHOT, false},
        {"a bare outlet's tracer", BARE_TRACER, false},
        {"a tracer to an endless point", ENDLESS_END, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeamGame game;
        OutletUzi* bare = nullptr;
        game.onServer([&] {
            bare = createInOrder(new OutletUzi(), GameRig::controllerOf(game.server)->getLayer(LAYER_PLAYER_BULLETS),
                                 [](OutletUzi*) {});
        });
        OutletUzi* owned = uziOutlet(game, 0.0f, 0.0f);
        game.frame(2);
        OutletUzi* twin = game.twinOnClient(bare);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->ownerShip(), nullptr);
        Packet hostile(PACKET_NETWORK);
        game.onServer([&] {
            switch (c.kind) {
                case BARE_SHOT: bare->server_onFire(); break;
                case BARE_TRACER: OutletUziCreateUziEffectRPC(bare, Vector(0, 0, 0), Vector(0, 100, 0)).queue(); break;
                case ENDLESS_END: {
                    OutletUziCreateUziEffectRPC call(owned, Vector(0, 0, 0), Vector(0, 100, 0));
                    game.server->queueRPC(&call, &hostile);
                    hostile.buffer[hostile.usedLength() - 2] = 0xFF;
                    hostile.buffer[hostile.usedLength() - 1] = 0x7F;
                    break;
                }
            }
        });
        if (hostile.usedLength() > 0) {
            EXPECT_EQ(RolePair::deliver(hostile, game.client), !c.bMalformed);
        }
        game.frame(2);
        game.onClient([&] { twin->render(); });
        EXPECT_EQ(game.client->exitReason, c.bMalformed ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE);
        EXPECT_TRUE(effectsOn<UziTracer>(game.client, LAYER_EFFECTS_MIDDLE).empty());
        EXPECT_EQ(BeamGame::shotsFired(game.server), 0);
    }
}

// The server's shot on a client is our own bug.
TEST(WeaponUzi, AShotOutsideTheServerIsFatal) {
    BeamGame game;
    OutletUzi* o = uziOutlet(game, 0.0f, 0.0f);
    OutletUzi* twin = game.twinOnClient(o);
    ASSERT_NE(twin, nullptr);
    EXPECT_FATAL(game.onClient([&] { twin->server_onFire(); }), "Statement: THEROLE->isServer\\(\\)");
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FATAL(game.onClient([&] { twin->local_createUziEffect(nullptr, Vector(0, 0, 0), Vector(inf, 0, 0)); }),
                 "not a finite number");
}
