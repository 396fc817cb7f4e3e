// The laser outlets: the four kinds' values; a ray that misses drawn as long
// as the play field is high in any direction, a hit drawn to the hit and
// damaged once on every peer; the ray's width by kind; a passive circle in
// front stops the ray; one shot fired per server shot; and what a hostile
// server may send: a bare outlet, an endless length, a construct of no angle.
#include "game/projectiles/OutletLaser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "../enemies/EnemyProbes.h"
#include "../weapons/LaserGame.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Quad.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/effects/LaserVisual.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/OutletLaser1.h"
#include "game/projectiles/OutletLaser2.h"
#include "game/projectiles/OutletLaser3.h"
#include "game/projectiles/OutletLaserRPCs.h"
#include "support/ExpectFatal.h"

namespace {

// A picture's length and direction, from its start to its end flare.
struct Drawn {
    float length;
    float dx, dy;
};
Drawn drawnOf(const LaserVisual* v) {
    const float dx = v->pEndFlare->position.x - v->position.x;
    const float dy = v->pEndFlare->position.y - v->position.y;
    const float length = std::hypot(dx, dy);
    return {length, dx / length, dy / length};
}

float quadLength(const LaserVisual* v) { return static_cast<const Quad*>(v->pSkin)->size.width; }

OutletLaser* makeKind(int kind) {
    switch (kind) {
        case 0: return new OutletLaser();
        case 1: return new OutletLaser1();
        case 2: return new OutletLaser2();
        default: return new OutletLaser3();
    }
}

}  // namespace

TEST(OutletLaser, KindsDifferInDamageWidthAndPicture) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        int kind;
        int32_t damage;
        float width;
        int32_t levelIndex;
    };
    const Case cases[] = {{0, 100, 4.0f, 0}, {1, 200, 6.0f, 1}, {2, 300, 8.0f, 2}, {3, 400, 10.0f, 3}};
    for (const Case& c : cases) {
        std::unique_ptr<OutletLaser> o(makeKind(c.kind));
        EXPECT_EQ(o->damage, c.damage) << c.kind;
        EXPECT_EQ(o->width, c.width) << c.kind;
        EXPECT_EQ(o->levelIndex, c.levelIndex) << c.kind;
        EXPECT_EQ(o->damageTypeMask, 2) << c.kind;
        EXPECT_FALSE(o->bDiesOnHit) << c.kind;
        EXPECT_FALSE(o->bCountsInStats) << c.kind;
        EXPECT_EQ(o->angleOffset, 0.0f) << c.kind;
        EXPECT_TRUE(o->getRuntimeClass()->isDerivedFrom(&BulletOutlet::classRecord)) << c.kind;
    }
    EXPECT_EQ(OutletLaser::classRecord.classID, hashClassName(L"OutletLaser"));
    EXPECT_EQ(OutletLaser3::classRecord.classID, hashClassName(L"OutletLaser3"));
    EXPECT_EQ(OutletLaser3::classRecord.parentClass, &OutletLaser::classRecord);
    EXPECT_EQ(OutletLaser::classRecord.parentClass, &BulletOutlet::classRecord);
}

// Outlets at the ship's centre, the ship facing up: with nothing in the way
// the picture is 480 long (the play field's height at zoom 1) whatever the
// direction; every shot counts once, on the server.
TEST(OutletLaser, AMissIsDrawnAsHighAsThePlayField) {
    const float angleOffsets[] = {0.0f, 1.5707964f, 3.1415927f, -2.0f, 0.7f};
    LaserGame game;
    for (float offset : angleOffsets) {
        OutletLaser* o = game.outlet(new OutletLaser(), Vector(0, 0, 0), offset);
        const size_t before = LaserGame::lasersOn(game.client).size();
        const int32_t fired = LaserGame::shotsFired(game.server);
        game.onServer([&] { o->server_onFire(); });
        EXPECT_EQ(LaserGame::shotsFired(game.server), fired + 1) << offset;
        game.frame(1);
        const std::vector<LaserVisual*> lasers = LaserGame::lasersOn(game.client);
        ASSERT_EQ(lasers.size(), before + 1) << offset;
        const LaserVisual* v = lasers.back();
        // The angle offset travels as a half.
        const float heading = Packet::halfToFloat(Packet::floatToHalf(offset)) + game.clientShip()->heading;
        EXPECT_NEAR(drawnOf(v).length, 480.0f, 0.01f) << offset;
        EXPECT_NEAR(quadLength(v), 480.0f, 0.01f) << offset;
        EXPECT_NEAR(drawnOf(v).dx, std::cos(heading), 1e-4) << offset;
        EXPECT_NEAR(drawnOf(v).dy, std::sin(heading), 1e-4) << offset;
        EXPECT_NEAR(v->position.x, game.clientShip()->position.x, 0.01f) << offset;
        EXPECT_NEAR(v->position.y, game.clientShip()->position.y, 0.01f) << offset;
        game.frame(15);
    }
}

// A circle of radius 10 straight ahead: the nearest surface point is hit
// for the outlet's damage on every peer and the picture ends there. The
// muzzle 12 ahead of the ship, the centre 212 ahead: 190 from the muzzle.
TEST(OutletLaser, AHitIsDrawnToTheHitAndDamagesOnce) {
    LaserGame game;
    const Vector ship = game.serverShip()->position;
    ProbeEnemy* enemy = game.target(Vector(ship.x, ship.y + 212.0f, 0), 10.0f);
    OutletLaser* o = game.outlet(new OutletLaser2(), Vector(12, 0, 0), 0.0f);
    game.onServer([&] { o->server_onFire(); });
    game.frame(1);
    EXPECT_EQ(enemy->hitPoints, 100000 - 300);
    EXPECT_EQ(game.twinOnClient(enemy)->hitPoints, 100000 - 300);
    EXPECT_EQ(ProbeEnemy::count(enemy->objectUID, true, 'd'), 1);
    EXPECT_EQ(ProbeEnemy::count(enemy->objectUID, false, 'd'), 1);
    for (NetRole* role : {static_cast<NetRole*>(game.server), static_cast<NetRole*>(game.client)}) {
        EXPECT_EQ(LaserGame::shotsImpacted(role), 1);
    }
    EXPECT_EQ(LaserGame::shotsFired(game.server), 1);
    EXPECT_EQ(game.serverRecord()->damageTally, 300);
    EXPECT_EQ(game.clientRecord()->damageTally, 300);
    // The outlet stays.
    EXPECT_FALSE(o->bDestroyRequested);
    const std::vector<LaserVisual*> lasers = LaserGame::lasersOn(game.client);
    ASSERT_EQ(lasers.size(), 1u);
    EXPECT_NEAR(drawnOf(lasers[0]).length, 190.0f, 0.01f);
    EXPECT_NEAR(lasers[0]->position.y, game.clientShip()->position.y + 12.0f, 0.01f);
    EXPECT_NEAR(lasers[0]->pEndFlare->position.y, game.clientShip()->position.y + 202.0f, 0.02f);
}

// A circle of radius 10 whose centre lies beside the ray: touched while the
// centre is closer than width + radius to the ray.
TEST(OutletLaser, TheRaysWidthByKind) {
    struct Case {
        int kind;
        float beside;
        bool bHit;
        int32_t damage;
    };
    const Case cases[] = {
        {0, 13.5f, true, 100},  {0, 14.5f, false, 0}, {1, 15.5f, true, 200}, {1, 16.5f, false, 0},
        {2, 17.5f, true, 300},  {2, 18.5f, false, 0}, {3, 19.5f, true, 400}, {3, 20.5f, false, 0},
        {3, -19.5f, true, 400}, {3, -20.5f, false, 0},
    };
    LaserGame game;
    const Vector ship = game.serverShip()->position;
    ProbeEnemy* enemy = game.target(Vector(ship.x, ship.y + 200.0f, 0), 10.0f);
    int32_t hitPoints = enemy->hitPoints;
    for (const Case& c : cases) {
        game.serverDoes(
            [&] { GameObjectSetPositionRPC::send(enemy, Vector(ship.x + c.beside, ship.y + 200.0f, 0)); });
        OutletLaser* o = game.outlet(makeKind(c.kind), Vector(0, 0, 0), 0.0f);
        game.onServer([&] { o->server_onFire(); });
        game.frame(1);
        hitPoints -= c.damage;
        EXPECT_EQ(enemy->hitPoints, hitPoints) << c.kind << " " << c.beside;
        EXPECT_EQ(game.twinOnClient(enemy)->hitPoints, hitPoints) << c.kind << " " << c.beside;
        ASSERT_FALSE(LaserGame::lasersOn(game.client).empty());
        const float length = drawnOf(LaserGame::lasersOn(game.client).back()).length;
        if (c.bHit) {
            EXPECT_LT(length, 300.0f) << c.kind << " " << c.beside;
        } else {
            EXPECT_NEAR(length, 480.0f, 0.01f) << c.kind << " " << c.beside;
        }
        game.frame(15);
    }
}

// Circles straight ahead (centres 100 and 200 ahead, radius 10): the
// nearer takes the ray whether it is passive or not.
TEST(OutletLaser, APassiveCircleInFrontStopsTheRay) {
    struct Case {
        const char* name;
        bool bNearPassive;
        bool bFarPassive;
        float length;
    };
    const Case cases[] = {
        {"passive in front", true, false, 90.0f},
        {"passive behind", false, true, 90.0f},
        {"both passive", true, true, 90.0f},
    };
    for (const Case& c : cases) {
        LaserGame game;
        const Vector ship = game.serverShip()->position;
        ProbeEnemy* far = game.target(Vector(ship.x, ship.y + 200.0f, 0), 10.0f, c.bFarPassive);
        ProbeEnemy* near = game.target(Vector(ship.x, ship.y + 100.0f, 0), 10.0f, c.bNearPassive);
        OutletLaser* o = game.outlet(new OutletLaser(), Vector(0, 0, 0), 0.0f);
        game.onServer([&] { o->server_onFire(); });
        game.frame(1);
        EXPECT_EQ(near->hitPoints, 100000 - 100) << c.name;
        EXPECT_EQ(far->hitPoints, 100000) << c.name;
        ASSERT_EQ(LaserGame::lasersOn(game.client).size(), 1u) << c.name;
        EXPECT_NEAR(drawnOf(LaserGame::lasersOn(game.client)[0]).length, c.length, 0.01f) << c.name;
    }
}

// A server may spawn a bare outlet, owned by no one, and send anything in
// its calls: the client copies, ticks and draws the bare outlet, which
// neither shoots nor draws a laser; a length, impact angle or angle offset
// past the half floats (the code of an infinity) ends the game as
// malformed, without a crash and without a picture.
TEST(OutletLaser, HostileServer) {
    enum Kind { BARE_SHOT, BARE_PICTURE, ENDLESS_LENGTH, ENDLESS_IMPACT_ANGLE, ENDLESS_ANGLE_OFFSET };
    struct Case {
        const char* name;
        Kind kind;
        bool bMalformed;
    };
    const Case cases[] = {
        {"a bare outlet's shot", BARE_SHOT, false},
        {"a bare outlet's picture", BARE_PICTURE, false},
        {"an endless length", ENDLESS_LENGTH, true},
        {"an endless impact angle", ENDLESS_IMPACT_ANGLE, true},
        {"a construct of an endless angle offset", ENDLESS_ANGLE_OFFSET, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaserGame game;
        OutletLaser* bare = nullptr;
        game.onServer([&] {
            bare = createInOrder(new OutletLaser3(), GameRig::controllerOf(game.server)->getLayer(LAYER_PLAYER_BULLETS),
                                 [](OutletLaser3*) {});
        });
        OutletLaser* owned = game.outlet(new OutletLaser(), Vector(0, 0, 0), 0.0f);
        game.frame(3);
        auto* twin = game.twinOnClient(bare);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->ownerShip(), nullptr);
        game.onClient([&] { twin->render(); });

        // The half's bytes at that distance from the end become 0x7fff.
        Packet hostile(PACKET_NETWORK);
        auto spoil = [&](uint32_t fromEnd) {
            hostile.buffer[hostile.usedLength() - fromEnd] = 0xFF;
            hostile.buffer[hostile.usedLength() - fromEnd + 1] = 0x7F;
        };
        game.onServer([&] {
            switch (c.kind) {
                case BARE_SHOT: bare->server_onFire(); break;
                case BARE_PICTURE: OutletLaserCreateLaserEffectRPC(bare, true, 100.0f, 0.0f).queue(); break;
                case ENDLESS_LENGTH: {
                    OutletLaserCreateLaserEffectRPC call(owned, false, 480.0f, 1.0f);
                    game.server->queueRPC(&call, &hostile);
                    spoil(4);
                    break;
                }
                case ENDLESS_IMPACT_ANGLE: {
                    OutletLaserCreateLaserEffectRPC call(owned, true, 50.0f, 1.0f);
                    game.server->queueRPC(&call, &hostile);
                    spoil(2);
                    break;
                }
                case ENDLESS_ANGLE_OFFSET: {
                    OutletLaserConstructRPC call(owned, nullptr, Vector(1, 2, 0), 0.5f);
                    game.server->queueRPC(&call, &hostile);
                    spoil(2);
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
        EXPECT_TRUE(LaserGame::lasersOn(game.client).empty());
        EXPECT_EQ(LaserGame::shotsFired(game.server), 0);
        // The owned outlet's copy keeps its angle offset.
        EXPECT_EQ(game.twinOnClient(owned)->angleOffset, 0.0f);
    }
}

// Our own calls with values no peer can send are bugs.
TEST(OutletLaser, OwnNonFiniteValuesAreFatal) {
    LaserGame game;
    OutletLaser* o = game.outlet(new OutletLaser(), Vector(0, 0, 0), 0.0f);
    auto* twin = game.twinOnClient(o);
    ASSERT_NE(twin, nullptr);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FATAL(game.onClient([&] { twin->local_createLaserEffect(nullptr, false, inf, 0.0f); }),
                 "not a finite number");
    EXPECT_FATAL(game.onServer([&] { o->local_construct(nullptr, nullptr, Vector(0, 0, 0), inf); }),
                 "not a finite number");
}

// The server's shot on a client is our own bug.
TEST(OutletLaser, AShotOutsideTheServerIsFatal) {
    LaserGame game;
    OutletLaser* o = game.outlet(new OutletLaser(), Vector(0, 0, 0), 0.0f);
    auto* twin = game.twinOnClient(o);
    ASSERT_NE(twin, nullptr);
    EXPECT_FATAL(game.onClient([&] { twin->server_onFire(); }), "Statement: THEROLE->isServer\\(\\)");
}
