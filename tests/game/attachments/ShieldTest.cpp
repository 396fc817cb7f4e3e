// The orbiting shields, made by class ID under the ship's add-on holder:
// the orbit angle stays within a turn, the server corrects the clients'
// angle every 100th network tick, an enemy shot that reaches a shield first
// dies there and spares the ship, and touching an enemy removes the shield
// without hurting the enemy.
#include "game/attachments/OrbitingShield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/attachments/AddonPanShield.h"
#include "game/attachments/AddonPanShieldRPCs.h"
#include "game/attachments/SpinShield.h"
#include "game/attachments/SpinShieldRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/Bullet.h"
#include "game/vocabulary/PlayLayer.h"
#include "../enemies/EnemyProbes.h"
#include "AttachmentGame.h"

namespace {

// An enemy shot flying left at 300 units a second that hits the first
// player-side circle it lies in, in list order (server).
class ShieldProbeShot : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // The UIDs of the owners of the circles hit, on the server.
    static std::vector<int32_t> hits;

    void tick(double time, double delta) override {
        GameObject::tick(time, delta);
        position = position + Vector(static_cast<float>(-300.0 * delta), 0.0f, 0.0f);
        updateVisuals();
        serverOnly([&] {
            PlayField* pf = playField();
            for (BasicLink* l = pf ? pf->getPlayerCircles()->firstChild : nullptr; l; l = l->next) {
                auto* entry = dynamic_cast<CollisionCircleEntry*>(static_cast<OqaBase*>(l));
                CollisionCircle* circle = entry && isLive(l) ? entry->circle.get() : nullptr;
                if (!circle || !circle->bEnabled || !circle->overlapsPoint(position, 0.0f)) continue;
                collide(circle);
                break;
            }
        });
    }
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) override {
        serverOnly([&] { hits.push_back(circle->pOwner ? circle->pOwner->objectUID : 0); });
        Bullet::local_onCollideAt(from, circle, at);
    }
};

OQA_IMPLEMENT_CLASS_ID(ShieldProbeShot, 0x5eed4901, OQA_PARENT(Bullet), OQA_LINK_FACTORY(ShieldProbeShot))
std::vector<int32_t> ShieldProbeShot::hits;

// A shield of the kind made by its class ID on the server under the ship's
// add-on holder and constructed there; the client has it when it returns.
OrbitingShield* makeShield(AttachmentGame& game, bool bSpin, float radius, float speed, float offset) {
    OrbitingShield* shield = nullptr;
    game.onServer([&] {
        OqaBase* made = AttachmentGame::makeByName(bSpin ? L"SpinShield" : L"AddonPanShield");
        shield = dynamic_cast<OrbitingShield*>(made);
        ASSERT_NE(shield, nullptr);
        PlayerInfo* owner = game.serverRecord();
        const std::function<void()> construct = [&] {
            if (bSpin) SpinShieldConstructRPC::send(static_cast<SpinShield*>(made), owner, radius, speed, offset);
            else AddonPanShieldConstructRPC::send(static_cast<AddonPanShield*>(made), owner, radius, speed, offset);
        };
        createInOrder(made, game.serverShip()->addons.get(), construct, std::function<void()>());
    });
    game.frame(2);
    return shield;
}

CollisionCircle* shieldCircleOf(GameObject* object) { return GameObject::asLiveCircle(object->collisionCircles.firstChild); }

}  // namespace

TEST(OrbitingShield, TheOrbitAngleStaysWithinOneTurn) {
    struct Case {
        float angle;
        float speed;
        double delta;
        float expected;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 0.25, 0.75f},
        {6.0f, 1.0f, 0.5, 0.2168145f},
        {1.0f, -2.0f, 1.0, 5.2831855f},
        {0.0f, -14.0f, 1.0, 4.8495565f},
        // A remainder too small to leave a whole turn is no turn at all.
        {0.0f, -1e-7f, 1.0, 0.0f},
    };
    for (const Case& c : cases) {
        const float a = OrbitingShield::advanceOrbitAngle(c.angle, c.speed, c.delta);
        EXPECT_NEAR(a, c.expected, 2e-6f) << c.angle << " " << c.speed;
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, TWO_PI);
    }

    // Clockwise in a game: within the turn on every peer, every frame.
    AttachmentGame game;
    OrbitingShield* shield = makeShield(game, true, 60.0f, -7.0f, 0.0f);
    ASSERT_NE(shield, nullptr);
    OrbitingShield* twin = game.twinOnClient(shield);
    ASSERT_NE(twin, nullptr);
    float previous = shield->orbitAngle;
    int wraps = 0;
    for (int i = 0; i < 100; ++i) {
        game.frame(1);
        for (OrbitingShield* s : {shield, twin}) {
            EXPECT_GE(s->orbitAngle, 0.0f);
            EXPECT_LT(s->orbitAngle, TWO_PI);
        }
        if (shield->orbitAngle > previous) ++wraps;
        previous = shield->orbitAngle;
    }
    // 2 s at -7 rad/s from just under a whole turn: 14 rad, through 0 twice.
    EXPECT_EQ(wraps, 2);
}

TEST(OrbitingShield, TheServerCorrectsTheClientsEvery100thNetworkTick) {
    for (bool bSpin : {false, true}) {
        AttachmentGame game;
        OrbitingShield* shield = makeShield(game, bSpin, 60.0f, 0.0f, 0.0f);
        ASSERT_NE(shield, nullptr);
        OrbitingShield* twin = game.twinOnClient(shield);
        ASSERT_NE(twin, nullptr);
        // The server's network ticks whose angle reached the client.
        std::vector<int32_t> corrected;
        for (int i = 0; i < 250; ++i) {
            shield->orbitAngle = 1.0f;
            twin->orbitAngle = 5.0f;
            game.frame(1);
            EXPECT_EQ(shield->orbitAngle, 1.0f);
            if (twin->orbitAngle == 1.0f) corrected.push_back(game.server->netTickCount);
        }
        // One network tick a frame: two hundreds passed, 100 ticks apart.
        ASSERT_EQ(corrected.size(), 2u) << bSpin;
        EXPECT_EQ(corrected[0] % 100, 0) << bSpin;
        EXPECT_EQ(corrected[1], corrected[0] + 100) << bSpin;
    }
}

TEST(AddonPanShield, AnEnemyShotReachingItFirstDiesThereAndSparesTheShip) {
    for (bool bShield : {true, false}) {
        AttachmentGame game;
        ShieldProbeShot::hits.clear();
        PlayerObject* ship = game.serverShip();
        OrbitingShield* shield = bShield ? makeShield(game, false, 60.0f, 0.0f, 0.0f) : nullptr;
        // Along the line through the shield's circle, or the ship's, from 100 to the right of it.
        const Vector aim = shield ? shieldCircleOf(shield)->worldPosition : shieldCircleOf(ship)->worldPosition;
        if (shield) {
            EXPECT_LT(std::fabs(aim.y - ship->position.y), 18.0f);
            EXPECT_GT(aim.x, ship->position.x + 40.0f);
        }
        ShieldProbeShot* shot = nullptr;
        game.onServer([&] {
            shot = createInOrder<ShieldProbeShot>(new ShieldProbeShot(), AttachmentGame::layer(game.server, LAYER_ENEMY_BULLETS),
                                 [](ShieldProbeShot*) {},
                                 [&](ShieldProbeShot* s) { GameObjectSetPositionRPC::send(s, aim + Vector(100, 0, 0)); });
        });
        const int32_t shotUID = shot->objectUID;
        game.frame(40);
        ASSERT_EQ(ShieldProbeShot::hits.size(), 1u) << bShield;
        EXPECT_EQ(game.server->lookupObject(shotUID), nullptr) << bShield;
        EXPECT_EQ(game.client->lookupObject(shotUID), nullptr) << bShield;
        if (bShield) {
            // Stopped by the pan, which takes nothing; the ship flies on.
            EXPECT_EQ(ShieldProbeShot::hits[0], shield->objectUID);
            EXPECT_EQ(game.serverShip()->state, PlayerObject::STATE_PLAYING);
            EXPECT_EQ(game.clientShip()->state, PlayerObject::STATE_PLAYING);
            EXPECT_TRUE(isLive(shield));
        } else {
            EXPECT_EQ(ShieldProbeShot::hits[0], ship->objectUID);
            EXPECT_EQ(game.serverShip()->state, PlayerObject::STATE_DEAD);
        }
    }
}

TEST(OrbitingShield, TouchingAnEnemyRemovesItAndSparesTheEnemy) {
    for (bool bSpin : {false, true}) {
        AttachmentGame game;
        ProbeEnemy::events.clear();
        OrbitingShield* shield = makeShield(game, bSpin, 60.0f, 0.0f, 0.0f);
        ASSERT_NE(shield, nullptr);
        const int32_t uid = shield->objectUID;
        const Vector where = shieldCircleOf(shield)->worldPosition;
        ProbeEnemy* enemy = nullptr;
        game.onServer([&] {
            enemy = createInOrder<ProbeEnemy>(
                new ProbeEnemy(), AttachmentGame::layer(game.server, LAYER_ENEMIES),
                [&](ProbeEnemy* e) {
                    EnemyConstructRPC::send(e);
                    CollisionCircle::create(e, Vector(0, 0, 0), 10.0f);
                },
                [&](ProbeEnemy* e) { GameObjectSetPositionRPC::send(e, where); });
            EnemySetHitPointsRPC::send(enemy, 1000, -1);
        });
        game.frame(4);
        EXPECT_EQ(game.server->lookupObject(uid), nullptr) << bSpin;
        EXPECT_EQ(game.client->lookupObject(uid), nullptr) << bSpin;
        EXPECT_EQ(enemy->hitPoints, 1000) << bSpin;
        EXPECT_EQ(ProbeEnemy::count(enemy->objectUID, true, 'd'), 0) << bSpin;
        EXPECT_EQ(game.serverShip()->state, PlayerObject::STATE_PLAYING) << bSpin;
    }
}
