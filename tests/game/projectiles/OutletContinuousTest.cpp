// The beam outlets: the three kinds' values; the server's cone test (an
// empty cone, passive circles in front of others, the play field's edge, a
// kill that retargets); what the clients show and hear (loops switching
// between miss and hit, the beam to the edge of the grown field, its
// thickness by kind, glints by detail); and what a hostile server may send.
#include "game/projectiles/OutletContinuous.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../enemies/EnemyProbes.h"
#include "../weapons/BeamGame.h"
#include "game/program/GameGlobal.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetRole.h"
#include "fx/GlintEffect.h"
#include "game/controller/GameController.h"
#include "game/effects/CrazyBeamVisual.h"
#include "game/effects/LightningVisual.h"
#include "game/effects/PlasmaVisual.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/OutletContinuousRPCs.h"
#include "game/projectiles/OutletCrazyBeam.h"
#include "game/projectiles/OutletLaser.h"
#include "game/projectiles/OutletLightning.h"
#include "game/projectiles/OutletPlasma.h"
#include "support/ExpectFatal.h"

namespace {

constexpr float PI_F = 3.1415927f;

CollisionCircle* beamCircleOf(ProbeEnemy* enemy) { return static_cast<CollisionCircle*>(enemy->collisionCircles.firstChild); }

}  // namespace

TEST(OutletContinuous, KindsDifferInTypeSoundsPicturesAndFlares) {
    struct Case {
        int kind;
        int32_t mask;
        const wchar_t* miss;
        const wchar_t* hit;
        float flareSizeFactor;
        float widthFromPower;
        uint32_t flareColour;
    };
    const Case cases[] = {
        {0, 16, L"crazyBeamMiss", L"crazyBeamHit", 2.0f, 0.0f, 0xffffffffu},
        {1, 4, L"lightningMiss", L"lightningHit", 1.0f, 1.0f, 0xffffffffu},
        {2, 8, L"plasmaMiss", L"plasmaHit", 1.0f, 1.0f, 0xffff80ffu},
    };
    BeamGame game;
    for (const Case& c : cases) {
        OutletContinuous* o = game.beam(c.kind, Vector(20, 0, 0), 0.0f, PI_F / 8, 200, 0.3f);
        OutletContinuous* twin = game.twinOnClient(o);
        ASSERT_NE(twin, nullptr);
        for (OutletContinuous* each : {o, twin}) {
            EXPECT_EQ(each->damageTypeMask, c.mask) << c.kind;
            EXPECT_EQ(each->pMissSound, game.addSound(c.miss)) << c.kind;
            EXPECT_EQ(each->pHitSound, game.addSound(c.hit)) << c.kind;
            EXPECT_EQ(each->flareSizeFactor, c.flareSizeFactor) << c.kind;
            EXPECT_EQ(each->widthFromPower, c.widthFromPower) << c.kind;
            EXPECT_FALSE(each->bDiesOnHit) << c.kind;
            EXPECT_FALSE(each->bCountsInStats) << c.kind;
            EXPECT_EQ(each->damage, 200) << c.kind;
        }
        // Pictures on the client alone.
        EXPECT_EQ(o->pBeamVisual, nullptr);
        EXPECT_EQ(o->pMuzzleFlare, nullptr);
        ASSERT_NE(twin->pBeamVisual, nullptr);
        EXPECT_EQ(dynamic_cast<CrazyBeamVisual*>(twin->pBeamVisual) != nullptr, c.kind == 0);
        EXPECT_EQ(dynamic_cast<LightningVisual*>(twin->pBeamVisual) != nullptr, c.kind == 1);
        EXPECT_EQ(dynamic_cast<PlasmaVisual*>(twin->pBeamVisual) != nullptr, c.kind == 2);
        EXPECT_EQ(twin->pMuzzleFlare->color, c.flareColour);
        EXPECT_EQ(twin->pHitFlare->color, c.flareColour);
        EXPECT_EQ(twin->pBeamVisual->parent, twin);
    }
    EXPECT_EQ(OutletCrazyBeam::classRecord.parentClass, &OutletContinuous::classRecord);
    EXPECT_EQ(OutletContinuous::classRecord.parentClass, &BulletOutlet::classRecord);
    EXPECT_EQ(OutletPlasma::classRecord.classID, hashClassName(L"OutletPlasma"));
}

// A shot into an empty cone deals nothing and still counts; the target call
// (none) goes out only when the beam held a target: a client's copy that was
// off stays off, and one that held the enemy lets go of it.
TEST(OutletContinuous, AnEmptyConeCountsAndClearsOnlyAHeldTarget) {
    BeamGame game;
    ProbeEnemy* enemy = game.target(Vector(0, 150, 0), 10.0f);
    // Facing away from the enemy.
    OutletContinuous* o = game.beam(BeamGame::CRAZY, Vector(0, 0, 0), PI_F, PI_F / 8, 200, 0.3f);
    OutletContinuous* twin = game.twinOnClient(o);
    game.onServer([&] { o->server_onFire(true); });
    game.frame(2);
    EXPECT_EQ(BeamGame::shotsFired(game.server), 1);
    EXPECT_EQ(enemy->hitPoints, 100000);
    EXPECT_FALSE(twin->bFiring);

    // Turned to the enemy: held; turned away again: let go on every peer.
    o->angleOffset = 0.0f;
    game.onServer([&] { o->server_onFire(true); });
    game.frame(2);
    EXPECT_EQ(enemy->hitPoints, 100000 - 200);
    EXPECT_EQ(twin->lockedTarget.get(), game.twinOnClient(beamCircleOf(enemy)));
    EXPECT_TRUE(twin->bFiring);
    o->angleOffset = PI_F;
    game.onServer([&] { o->server_onFire(true); });
    game.frame(2);
    EXPECT_EQ(BeamGame::shotsFired(game.server), 3);
    EXPECT_EQ(enemy->hitPoints, 100000 - 200);
    EXPECT_EQ(o->lockedTarget.get(), nullptr);
    EXPECT_EQ(twin->lockedTarget.get(), nullptr);
    EXPECT_TRUE(twin->bFiring);
}

// The outlet at the ship's centre facing up with a cone of pi/8; circles of
// radius 10 (the side one 5) straight ahead or beside: which one the beam
// hits.
TEST(OutletContinuous, PassiveCirclesBlockOnlyOnTheLine) {
    struct Circle {
        float x, y, radius;
        bool bPassive;
    };
    struct Case {
        const char* name;
        Circle a, b;
        int hit;  // 0: a, 1: b
    };
    const Case cases[] = {
        {"a nearer passive off the line", {-15, 100, 5, true}, {0, 200, 10, false}, 1},
        {"a nearer passive on the line", {0, 100, 10, true}, {0, 200, 10, false}, 0},
        {"only passives: the nearest", {0, 200, 10, true}, {0, 100, 10, true}, 1},
        {"a farther passive", {0, 200, 10, true}, {0, 100, 10, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeamGame game;
        ProbeEnemy* a = game.target(Vector(c.a.x, c.a.y, 0), c.a.radius, c.a.bPassive);
        ProbeEnemy* b = game.target(Vector(c.b.x, c.b.y, 0), c.b.radius, c.b.bPassive);
        OutletContinuous* o = game.beam(BeamGame::PLASMA, Vector(0, 0, 0), 0.0f, PI_F / 8, 500, 1.0f);
        game.onServer([&] { o->server_onFire(true); });
        game.frame(2);
        EXPECT_EQ(a->hitPoints, c.hit == 0 ? 100000 - 500 : 100000);
        EXPECT_EQ(b->hitPoints, c.hit == 1 ? 100000 - 500 : 100000);
        EXPECT_EQ(game.twinOnClient(c.hit == 0 ? a : b)->hitPoints, 100000 - 500);
        EXPECT_EQ(o->lockedTarget.get(), beamCircleOf(c.hit == 0 ? a : b));
    }
}

// The field is 800 x 480 around the origin, where the ship is. A hit point
// on the right edge (x = 400) or the bottom (y = -240) lies off the field:
// no hit and no target; half a unit inside it does.
TEST(OutletContinuous, AHitPointOnTheRightOrBottomEdgeIsOffTheField) {
    struct Case {
        const char* name;
        Vector centre;
        float turn;
        bool bHit;
    };
    const Case cases[] = {
        {"right edge", Vector(408, 0, 0), -PI_F / 2, false},
        {"inside the right edge", Vector(407.5f, 0, 0), -PI_F / 2, true},
        {"bottom edge", Vector(0, -248, 0), PI_F, false},
        {"inside the bottom edge", Vector(0, -247.5f, 0), PI_F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeamGame game;
        ASSERT_EQ(game.serverShip()->position.x, 0.0f);
        ASSERT_EQ(game.serverShip()->position.y, 0.0f);
        ProbeEnemy* enemy = game.target(c.centre, 8.0f);
        ASSERT_TRUE(beamCircleOf(enemy)->bOnScreen);
        OutletContinuous* o = game.beam(BeamGame::LIGHTNING, Vector(0, 0, 0), c.turn, PI_F / 8, 100, 1.0f);
        game.onServer([&] { o->server_onFire(true); });
        game.frame(2);
        EXPECT_EQ(enemy->hitPoints, c.bHit ? 100000 - 100 : 100000);
        EXPECT_EQ(o->lockedTarget.get() != nullptr, c.bHit);
        EXPECT_EQ(BeamGame::shotsFired(game.server), 1);
    }
}

// A hit that kills the nearer enemy: in the same server step the beam moves
// on to the one behind without damaging it or counting a second shot.
TEST(OutletContinuous, AKillRetargetsAtOnceWithoutDamage) {
    BeamGame game;
    ProbeEnemy* near = game.target(Vector(0, 100, 0), 10.0f);
    ProbeEnemy* far = game.target(Vector(0, 200, 0), 10.0f);
    game.serverDoes([&] { EnemySetHitPointsRPC::send(near, 150, -1); });
    OutletContinuous* o = game.beam(BeamGame::CRAZY, Vector(0, 0, 0), 0.0f, PI_F / 8, 200, 0.3f);
    game.onServer([&] { o->server_onFire(true); });
    EXPECT_TRUE(near->bDestroyRequested);
    EXPECT_EQ(o->lockedTarget.get(), beamCircleOf(far));
    EXPECT_EQ(far->hitPoints, 100000);
    EXPECT_EQ(BeamGame::shotsFired(game.server), 1);
    game.frame(2);
    EXPECT_EQ(game.twinOnClient(o)->lockedTarget.get(), game.twinOnClient(beamCircleOf(far)));
    EXPECT_EQ(game.twinOnClient(far)->hitPoints, 100000);
}

// On the client: the miss loop at the switch-on, the hit loop on a target,
// the miss loop again in the tick after the target's circle dies, and the
// loop let go at the switch-off; every loop at 0.85 + 0.3 x power. The
// server hears nothing.
TEST(OutletContinuous, LoopsSwitchBetweenMissAndHit) {
    BeamGame game;
    Sound* miss = game.addSound(L"crazyBeamMiss");
    Sound* hit = game.addSound(L"crazyBeamHit");
    ProbeEnemy* enemy = game.target(Vector(0, 100, 0), 10.0f);
    game.serverDoes([&] { EnemySetHitPointsRPC::send(enemy, 100, -1); });
    // Facing away from the enemy at first.
    OutletContinuous* o = game.beam(BeamGame::CRAZY, Vector(0, 0, 0), PI_F, PI_F / 8, 1, 0.5f);
    OutletContinuous* twin = game.twinOnClient(o);
    game.onServer([&] { o->setFiring(true); });
    EXPECT_EQ(game.soundStarts(miss), 0);
    EXPECT_EQ(o->beamSound.getSound(), nullptr);
    game.frame(1);
    ASSERT_EQ(game.soundStarts(miss), 1);
    EXPECT_NEAR(game.soundRates(miss).back(), 1.0f, 1e-3);
    EXPECT_EQ(twin->beamSound.getSound(), miss);

    o->angleOffset = 0.0f;
    game.onServer([&] { o->server_onFire(true); });
    game.frame(1);
    ASSERT_EQ(game.soundStarts(hit), 1);
    EXPECT_NEAR(game.soundRates(hit).back(), 1.0f, 1e-3);
    EXPECT_EQ(twin->beamSound.getSound(), hit);

    // A laser ray kills the enemy. The circle, made apart from the enemy's
    // construct call, is not in the copy's list: it dies here by hand.
    CollisionCircle* circleCopy = game.twinOnClient(beamCircleOf(enemy));
    const int32_t enemyUID = enemy->objectUID;
    OutletLaser* laser = game.outlet(new OutletLaser(), Vector(0, 0, 0), 0.0f);
    game.onServer([&] { laser->server_onFire(); });
    game.frame(2);
    EXPECT_EQ(game.client->lookupObject(enemyUID), nullptr);
    EXPECT_EQ(twin->beamSound.getSound(), hit);
    game.onClient([&] {
        game.client->unregisterObject(circleCopy);
        delete circleCopy;
    });
    ASSERT_EQ(twin->lockedTarget.get(), nullptr);
    game.frame(1);
    EXPECT_EQ(game.soundStarts(miss), 2);
    EXPECT_EQ(twin->beamSound.getSound(), miss);

    game.onServer([&] { o->setFiring(false); });
    game.frame(1);
    EXPECT_EQ(twin->beamSound.getSound(), nullptr);
    EXPECT_FALSE(twin->bFiring);
    EXPECT_EQ(game.soundStarts(miss), 2);
    EXPECT_EQ(game.soundStarts(hit), 1);
}

// Switched on without a target, facing up from the ship's centre: the beam
// runs to y = 264, the top of the view (240) grown by a tenth; the muzzle
// flare shows and the hit flare does not. The crazy beam stays 1 thick,
// the others are as thick as their power. On a target the beam ends on the
// circle's near side, where the hit flare shows.
TEST(OutletContinuous, TheBeamReachesTheGrownFieldOrTheTarget) {
    struct Case {
        int kind;
        float yScale;
    };
    const Case cases[] = {{0, 1.0f}, {1, 0.5f}, {2, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BeamGame game;
        OutletContinuous* o = game.beam(c.kind, Vector(0, 0, 0), 0.0f, PI_F / 8, 1, 0.5f);
        OutletContinuous* twin = game.twinOnClient(o);
        game.onServer([&] { o->setFiring(true); });
        game.frame(2);
        ASSERT_NE(twin->pBeamVisual, nullptr);
        EXPECT_FALSE(twin->pBeamVisual->bHidden);
        EXPECT_FALSE(twin->pMuzzleFlare->bHidden);
        EXPECT_TRUE(twin->pHitFlare->bHidden);
        EXPECT_EQ(twin->pBeamVisual->scale.y, c.yScale);
        EXPECT_NEAR(twin->pBeamVisual->position.y, 0.0f, 1e-4);
        EXPECT_NEAR(twin->pBeamVisual->rotation.z, PI_F / 2, 1e-3);
        if (auto* crazy = dynamic_cast<CrazyBeamVisual*>(twin->pBeamVisual)) {
            Vector end, tangent;
            crazy->path.getKnot(2, &end, &tangent);
            EXPECT_NEAR(end.x, 264.0f, 1e-3);
        }

        ProbeEnemy* enemy = game.target(Vector(0, 150, 0), 10.0f);
        game.onServer([&] { o->server_onFire(true); });
        game.frame(2);
        EXPECT_EQ(twin->lockedTarget.get(), game.twinOnClient(beamCircleOf(enemy)));
        EXPECT_FALSE(twin->pHitFlare->bHidden);
        EXPECT_NEAR(twin->pHitFlare->position.x, 0.0f, 1e-3);
        EXPECT_NEAR(twin->pHitFlare->position.y, 140.0f, 1e-3);
        EXPECT_EQ(twin->pBeamVisual->scale.y, c.yScale);

        game.onServer([&] { o->setFiring(false); });
        game.frame(2);
        EXPECT_TRUE(twin->pBeamVisual->bHidden);
        EXPECT_TRUE(twin->pMuzzleFlare->bHidden);
        EXPECT_TRUE(twin->pHitFlare->bHidden);
    }
}

// Every hit shows two glints of the kind's colour on the client above
// detail 0, none at 0 and none on the server.
TEST(OutletContinuous, GlintsOfTheKindsColourByDetail) {
    struct Case {
        int kind;
        int32_t detail;
        int effects;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 1, 1, 0xffff0080u}, {1, 2, 1, 0xffffffffu}, {2, 1, 1, 0xffff00ffu}, {0, 0, 0, 0}, {2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at detail " << c.detail);
        BeamGame game;
        game.global->config.detailLevel = c.detail;
        game.target(Vector(0, 150, 0), 10.0f);
        OutletContinuous* o = game.beam(c.kind, Vector(0, 0, 0), 0.0f, PI_F / 8, 10, 0.5f);
        game.onServer([&] { o->server_onFire(true); });
        EXPECT_EQ(BeamGame::glintsOn(game.server), 0);
        game.frame(1);
        ASSERT_EQ(BeamGame::glintsOn(game.client), c.effects);
        if (c.effects == 0) continue;
        OqaBase* layer = GameRig::controllerOf(game.client)->getLayer(LAYER_EFFECTS_FRONT);
        for (BasicLink* l = layer->firstChild; l; l = l->next) {
            auto* glints = dynamic_cast<GlintEffect*>(static_cast<OqaBase*>(l));
            if (!glints) continue;
            int n = 0;
            for (BasicLink* g = glints->firstChild; g; g = g->next, ++n)
                EXPECT_EQ(static_cast<Renderable*>(static_cast<OqaBase*>(g))->color, c.colour);
            EXPECT_EQ(n, 2);
        }
    }
}

// A server may spawn bare beam outlets, owned by no one, switch them on,
// give them targets and fire them: the client copies, ticks and draws
// them without a crash and without a beam. A target call naming the ship,
// or a construct past the half floats, ends the game as malformed.
TEST(OutletContinuous, HostileServer) {
    enum Kind { BARE, TARGET_SHIP, ENDLESS_POWER };
    struct Case {
        const char* name;
        Kind kind;
        int outletKind;
        bool bMalformed;
    };
    const Case cases[] = {
        {"a bare base outlet", BARE, 3, false},
        {"a bare crazy beam", BARE, 0, false},
        {"a bare lightning", BARE, 1, false},
        {"a bare plasma beam", BARE, 2, false},
        {"a target call naming the ship", TARGET_SHIP, 0, true},
        {"a construct of an endless power", ENDLESS_POWER, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeamGame game;
        ProbeEnemy* enemy = game.target(Vector(0, 150, 0), 10.0f);
        OutletContinuous* bare = nullptr;
        game.onServer([&] {
            bare = createInOrder(BeamGame::makeBeam(c.outletKind),
                                 GameRig::controllerOf(game.server)->getLayer(LAYER_PLAYER_BULLETS),
                                 [](OutletContinuous*) {});
        });
        game.frame(3);
        OutletContinuous* twin = game.twinOnClient(bare);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->ownerShip(), nullptr);

        Packet hostile(PACKET_NETWORK);
        game.onServer([&] {
            switch (c.kind) {
                case BARE:
                    bare->setFiring(true);
                    bare->server_onFire(true);
                    bare->setLockedTarget(beamCircleOf(enemy));
                    break;
                case TARGET_SHIP: {
                    OutletContinuousSetLockedTargetRPC call(bare, beamCircleOf(enemy));
                    std::get<0>(call.arguments) = game.serverShip();
                    game.server->queueRPC(&call, &hostile);
                    break;
                }
                case ENDLESS_POWER: {
                    OutletContinuousConstructRPC call(bare, nullptr, Vector(1, 2, 0), 0.5f, 0.5f, 10, 0.5f);
                    game.server->queueRPC(&call, &hostile);
                    // The last half's bytes become 0x7fff.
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
        EXPECT_EQ(BeamGame::shotsFired(game.server), 0);
        EXPECT_EQ(enemy->hitPoints, 100000);
        if (twin->pBeamVisual) {
            EXPECT_TRUE(twin->pBeamVisual->bHidden);
            EXPECT_TRUE(twin->pHitFlare->bHidden);
        }
        EXPECT_EQ(twin->power, 0.0f);
    }
}

// Our own shot on a client, and our own endless values, are bugs.
TEST(OutletContinuous, OwnMistakesAreFatal) {
    BeamGame game;
    OutletContinuous* o = game.beam(BeamGame::CRAZY, Vector(0, 0, 0), 0.0f, PI_F / 8, 1, 0.5f);
    OutletContinuous* twin = game.twinOnClient(o);
    ASSERT_NE(twin, nullptr);
    EXPECT_FATAL(game.onClient([&] { twin->server_onFire(true); }), "Statement: THEROLE->isServer\\(\\)");
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FATAL(game.onServer([&] { o->local_construct(nullptr, nullptr, Vector(0, 0, 0), 0.0f, inf, 1, 0.5f); }),
                 "not a finite number");
}
