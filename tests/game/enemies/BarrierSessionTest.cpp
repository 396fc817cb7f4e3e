// One of each barrier, the portal and the bomb built by a wave on every peer
// in the game-test session: the peers' UID maps and trees agree after the
// build, after hits that change stages, after deaths with drops, after a
// barrier vanishes with its anchor and at the wave's end; a joiner mid-wave
// gets each barrier's stage, anchor, bend and offset.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/PortalEnemy.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/DropKind.h"
#include "support/StubWave.h"
#include "support/WaveHarness.h"

namespace {

// Builds, on every peer in the same order: two anchors (plain enemies), the
// five segments and the sphere (A1 and the sphere on the first anchor, A2 on
// the second), the portal, the bomb and a bubble shield on a third enemy.
class BarrierMixWave : public Wave {
    OQA_DECLARE_CLASS();

public:
    void local_createWave(ReceivedPacket*) override {
        GameController* GC = GameController::getCurrent();
        if (!GC) return;
        OqaBase* layer = GC->getLayer(LAYER_ENEMIES);
        auto place = [](Enemy* e, const Vector& at, float facing) {
            NavigatorJumpToRPC::send(e->navigator.get(), at, facing, nullptr);
        };
        auto anchor = [&](const Vector& at) {
            return createInOrder<Enemy>(
                new Enemy(), layer,
                [](Enemy* e) {
                    EnemyConstructRPC::send(e);
                    EnemySetHitPointsRPC::send(e, 10, -1);
                },
                [&](Enemy* e) { place(e, at, 0.0f); });
        };
        Enemy* first = anchor(Vector(-300.0f, 180.0f));
        Enemy* second = anchor(Vector(300.0f, 180.0f));
        auto segment = [&](auto* made, Enemy* anchorEnemy, float scale, float bend, float offset, const Vector& at) {
            using T = std::remove_pointer_t<decltype(made)>;
            return createInOrder<T>(
                made, layer, [&](T* b) { b->construct(anchorEnemy, 1.0f, scale, bend, offset); },
                [&](T* b) { place(b, at, 0.0f); });
        };
        segment(new Barrier5A1(), first, 1.0f, QUARTER_PI, 0.0f, Vector(-240.0f, 100.0f));
        segment(new Barrier5A2(), second, 1.0f, QUARTER_PI, -HALF_PI, Vector(-140.0f, 100.0f));
        segment(new Barrier5A3(), nullptr, 1.0f, 0.0f, 0.0f, Vector(-40.0f, 100.0f));
        segment(new Barrier5B1(), nullptr, 1.0f, 0.0f, 0.0f, Vector(60.0f, 100.0f));
        segment(new Barrier5B2(), nullptr, 0.75f, 0.0f, 0.0f, Vector(160.0f, 100.0f));
        segment(new BarrierSphere(), first, 1.0f, 0.0f, 0.0f, Vector(260.0f, 100.0f));
        createInOrder<PortalEnemy>(
            new PortalEnemy(), layer, [](PortalEnemy* p) { p->construct(); },
            [&](PortalEnemy* p) { place(p, Vector(-200.0f, -60.0f), 0.0f); });
        createInOrder<Bomb>(
            new Bomb(), layer, [](Bomb* b) { b->construct(200.0f); },
            [&](Bomb* b) { place(b, Vector(160.0f, -60.0f), 0.0f); });
        // The bubble shield rides an enemy of its own, up for the whole wave.
        Enemy* carrier = anchor(Vector(0.0f, -60.0f));
        createInOrder<BubbleShield>(
            new BubbleShield(), layer, [&](BubbleShield* b) { b->construct(carrier, nullptr, 20.0f, 999.0, 999.0, 999.0); },
            [&](BubbleShield* b) { NavigatorJumpToRPC::send(b->navigator.get(), Vector(0.0f, 0.0f), 0.0f, carrier); });
    }
};

OQA_IMPLEMENT_CLASS_ID(BarrierMixWave, 0x5eed3105, OQA_PARENT(Wave), OQA_LINK_FACTORY(BarrierMixWave))

template <class T>
T* firstOf(GameController* gc) {
    for (BasicLink* link = gc->getLayer(LAYER_ENEMIES)->firstChild; link; link = link->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(link)); t && !t->bDestroyRequested) return t;
    return nullptr;
}

int collectibles(GameController* gc) {
    int n = 0;
    for (BasicLink* link = gc->getLayer(LAYER_COLLECTIBLES)->firstChild; link; link = link->next) ++n;
    return n;
}

}  // namespace

TEST(BarrierSession, EveryClassOfTheWaveAgreesOnEveryPeer) {
    StubWave::Table table(0, false, 0, BarrierMixWave::classRecord.factory);
    WaveHarness wave(0);
    ASSERT_TRUE(wave.build());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    const WaveHarness::Counts built = wave.countsAfterBuild;
    for (const char* name : {"_a6f0d82e", "_a6f0d82f", "_a6f0d830", "_a6f0d84f", "_a6f0d850", "_40e8398e",
                             "_cd544c45", "_002617a0", "_897cf225"}) {
        auto found = built.find(name);
        ASSERT_NE(found, built.end()) << name;
        EXPECT_EQ(found->second, 1) << name;
    }
    GameController* server = wave.serverController();
    GameController* client = wave.clientController();
    wave.step(5);
    EXPECT_TRUE(wave.inLockStep());

    // Hits that change stages.
    auto* a3 = firstOf<Barrier5A3>(server);
    auto* sphere = firstOf<BarrierSphere>(server);
    auto* a2 = firstOf<Barrier5A2>(server);
    ASSERT_NE(a3, nullptr);
    ASSERT_NE(sphere, nullptr);
    ASSERT_NE(a2, nullptr);
    wave.onServer([&] {
        a3->takeDamage(nullptr, nullptr, 1000, 0, false, nullptr, a3->position);
        sphere->takeDamage(nullptr, nullptr, 2500, 0, false, nullptr, sphere->position);
        a2->takeDamage(nullptr, nullptr, 600, 0, false, nullptr, a2->position);
    });
    wave.step(3);
    EXPECT_TRUE(wave.inLockStep());
    for (EnemyDamageStage* e : {static_cast<EnemyDamageStage*>(a3), static_cast<EnemyDamageStage*>(sphere),
                                static_cast<EnemyDamageStage*>(a2)}) {
        EXPECT_GT(e->damageStage, 0);
        EXPECT_EQ(wave.twinOnClient(e)->damageStage, e->damageStage);
    }

    // A shot at the bubble deals nothing and wobbles it on both peers; its
    // enemy's death bursts it everywhere.
    auto* bubble = firstOf<BubbleShield>(server);
    ASSERT_NE(bubble, nullptr);
    const int32_t bubbleUID = bubble->objectUID;
    CollisionCircle* bubbleCircle = nullptr;
    for (BasicLink* link = bubble->collisionCircles.firstChild; link && !bubbleCircle; link = link->next)
        bubbleCircle = GameObject::asLiveCircle(link);
    ASSERT_NE(bubbleCircle, nullptr);
    wave.onServer([&] { bubble->takeDamage(nullptr, nullptr, 500, 0, false, bubbleCircle, bubble->position); });
    wave.step(2);
    EXPECT_EQ(bubble->hitPoints, 1);
    EXPECT_GT(bubble->wobble.value, 0.5f);
    EXPECT_GT(wave.twinOnClient(bubble)->wobble.value, 0.5f);
    Enemy* carrier = bubble->boundObject.get();
    ASSERT_NE(carrier, nullptr);
    wave.onServer([&] { carrier->takeDamage(nullptr, nullptr, 100, 0, false, nullptr, carrier->position); });
    wave.step(3);
    EXPECT_EQ(wave.server->lookupObject(bubbleUID), nullptr);
    EXPECT_EQ(wave.client->lookupObject(bubbleUID), nullptr);
    EXPECT_TRUE(wave.inLockStep());

    // Deaths with drops: B1 shot dead with a sure atom, the bomb by the player's shot.
    auto* b1 = firstOf<Barrier5B1>(server);
    auto* bomb = firstOf<Bomb>(server);
    ASSERT_NE(b1, nullptr);
    ASSERT_NE(bomb, nullptr);
    auto* root = dynamic_cast<MyRootObject*>(wave.server->root);
    auto* player = static_cast<PlayerInfo*>(root->playerInfoList->firstChild);
    GameObject* shooter = nullptr;
    wave.onServer([&] {
        shooter = createInOrder(new GameObject(), server, [](GameObject*) {});
        GameObjectSetPlayerOwnerRPC::send(shooter, player);
        b1->setCarried(DROP_ATOM, 1, 1.0f);
    });
    wave.step(2);
    const int dropsBefore = collectibles(server);
    const int32_t b1UID = b1->objectUID;
    const int32_t bombUID = bomb->objectUID;
    wave.onServer([&] {
        b1->takeDamage(nullptr, nullptr, 5000, 0, false, nullptr, b1->position);
        bomb->takeDamage(nullptr, shooter, 10, 0, false, nullptr, bomb->position);
    });
    wave.step(2);
    EXPECT_EQ(wave.server->lookupObject(b1UID), nullptr);
    EXPECT_EQ(wave.client->lookupObject(b1UID), nullptr);
    EXPECT_EQ(wave.client->lookupObject(bombUID), nullptr);
    EXPECT_EQ(collectibles(server), dropsBefore + 1);
    EXPECT_EQ(collectibles(client), collectibles(server));
    EXPECT_NE(server->getLayer(LAYER_PLAYER_BULLETS)->firstChild, nullptr);
    EXPECT_TRUE(wave.inLockStep());
    // The shock wave runs its course alike; it reaches B2, 160 below the bomb.
    auto* b2 = firstOf<Barrier5B2>(server);
    ASSERT_NE(b2, nullptr);
    const int32_t b2HitPoints = b2->hitPoints;
    wave.step(55);
    EXPECT_TRUE(wave.inLockStep());
    EXPECT_LT(b2->hitPoints, b2HitPoints);
    EXPECT_EQ(wave.twinOnClient(b2)->hitPoints, b2->hitPoints);

    // The first anchor goes: A1 and the sphere vanish on the next server tick.
    auto* a1 = firstOf<Barrier5A1>(server);
    ASSERT_NE(a1, nullptr);
    const int32_t a1UID = a1->objectUID;
    const int32_t sphereUID = sphere->objectUID;
    Enemy* firstAnchor = a1->anchor.get();
    ASSERT_NE(firstAnchor, nullptr);
    wave.onServer([&] { firstAnchor->requestDelete(); });
    wave.step(3);
    for (int32_t uid : {a1UID, sphereUID}) {
        EXPECT_EQ(wave.server->lookupObject(uid), nullptr);
        EXPECT_EQ(wave.client->lookupObject(uid), nullptr);
    }
    EXPECT_TRUE(wave.serverWave()->bCleanSweepLost);
    EXPECT_TRUE(wave.clientWave()->bCleanSweepLost);
    EXPECT_TRUE(wave.inLockStep());

    // A joiner gets A2's stage, anchor, bend and offset (the atom drifting
    // down travels in half floats: its place is near, not equal).
    GameClient* late = wave.joinMidWave(false);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    auto* joined = GameRig::twin<Barrier5A2>(late, a2->objectUID);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->damageStage, a2->damageStage);
    ASSERT_NE(joined->anchor.get(), nullptr);
    EXPECT_EQ(joined->anchor->objectUID, a2->anchor->objectUID);
    // Half floats in the joiner's state: within their step of the wave's values.
    EXPECT_NEAR(joined->bendAngle, 0.7853982f, 1e-3f);
    EXPECT_NEAR(joined->angleOffset, -1.5707964f, 1e-3f);

    // The rest shot to the wave's end; the portal leaves after it.
    const int32_t portalUID = firstOf<PortalEnemy>(server)->objectUID;
    ASSERT_TRUE(wave.killUntilEnd());
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    EXPECT_FALSE(wave.bCleanSweepPaid);
    EXPECT_EQ(wave.server->lookupObject(portalUID), nullptr);
    EXPECT_EQ(wave.client->lookupObject(portalUID), nullptr);
}
