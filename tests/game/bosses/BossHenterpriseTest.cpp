// The Henterprise's body and its twelve attacks in the boss test wave at
// zoom 2, on a server and a client: what construction builds, the objects
// each attack makes on both peers under the same UIDs, the counter's mounts,
// the aimed cannon's reach, the death's clearing of the enemy bullets, what
// a late joiner copies, and a hostile host's records and states.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "fx/ExplosionEffect.h"
#include "fx/SparkEffect.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/SmokeEmitter.h"
#include "game/bosses/BossHenterprise.h"
#include "game/bosses/BossHenterpriseBackdrop.h"
#include "game/bosses/BossHenterpriseRPCs.h"
#include "game/controller/GameController.h"
#include "game/enemies/ChickMinion.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayerInfo.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/enemies/FeatherMinion.h"
#include "game/enemies/RazizorMetalMinion.h"
#include "game/projectiles/BulletBolt4.h"
#include "game/projectiles/BulletElectricityArcBeam1.h"
#include "game/projectiles/BulletEnergyBall.h"
#include "game/projectiles/BulletTaperPink.h"
#include "game/projectiles/Egg5.h"
#include "game/effects/StripBeam.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "platform/WideText.h"
#include "support/BossTestWave.h"
#include "support/WaveHarness.h"

namespace {

using Counts = std::map<std::string, int>;

// The registry's name of a class (its hashed ID where it has no name).
std::string nameOf(const RuntimeClass& cls) { return wideToUtf8(cls.name); }

void sendHenterpriseConstruct(OqaBase* boss) { BossHenterpriseConstructRPC::send(static_cast<BossHenterprise*>(boss)); }

// The boss test wave with a bare body, built on both peers, the ship held at
// the middle of the top edge (0, 480) with its bow down; the camera at the
// wave's zoom 2 unless a test asks for another.
struct HenterpriseWave {
    explicit HenterpriseWave(float cameraZoom = 2.0f)
        : use(&BossHenterprise::classRecord, &sendHenterpriseConstruct, cameraZoom) {}
    BossTestWave::Use use;
    WaveHarness wave{9};
    BossHenterprise* server = nullptr;
    BossHenterprise* client = nullptr;

    bool start() {
        if (!wave.build()) return false;
        server = dynamic_cast<BossHenterprise*>(BossTestWave::lastServerBoss);
        client = dynamic_cast<BossHenterprise*>(BossTestWave::lastClientBoss);
        return server && client;
    }
    void placeAtTop() {
        for (BossHenterprise* b : {server, client}) {
            b->faceSignX = 0;
            b->faceSignY = 1;
            b->angleOffset = 0.0f;
        }
        wave.onServer([&] {
            NavigatorJumpToRPC::send(server->navigator.get(), Vector(0.0f, 480.0f, 0.0f), 0.0f, nullptr);
            EnemySetHitPointsRPC::send(server, 60000, -1);
        });
        wave.step(1);
    }
    // Game objects registered above the UID, by class name.
    static Counts madeAbove(NetRole* role, int32_t mark) {
        Counts counts;
        for (int32_t uid = mark + 1; uid < role->nextObjectUID; ++uid) {
            OqaBase* object = role->lookupObject(uid);
            if (dynamic_cast<GameObject*>(object)) ++counts[wideToUtf8(object->getRuntimeClass()->name)];
        }
        return counts;
    }
    // The attack sent from the server; what it made on the server and, a
    // frame later, on the client.
    void attack(int32_t kind, Counts* onServer, Counts* onClient) {
        const int32_t mark = wave.server->nextObjectUID - 1;
        wave.onServer([&] { server->attack(kind, server->position); });
        *onServer = madeAbove(wave.server, mark);
        wave.step(1);
        *onClient = madeAbove(wave.client, mark);
    }
    template <class T>
    static std::vector<T*> inLayer(NetRole* role, PlayLayer which) {
        std::vector<T*> found;
        for (BasicLink* l = GameRig::controllerOf(role)->getLayer(static_cast<PlayLayer>(which))->firstChild; l;
             l = l->next)
            if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && !t->bDestroyRequested) found.push_back(t);
        return found;
    }
};

}  // namespace

// The camera at the wave's zoom 2, the ship at the open-space zoom 3.
TEST(BossHenterprise, BuildsBodyBackdropAndCircleAtTheWavesZoom) {
    HenterpriseWave h;
    ASSERT_TRUE(h.start());
    EXPECT_TRUE(h.wave.bTreesAgreed) << h.wave.firstDisagreement;
    EXPECT_EQ(h.wave.countsAfterBuild[nameOf(BossHenterprise::classRecord)], 1);
    EXPECT_FLOAT_EQ(h.wave.serverController()->getView().getZoom(), 2.0f);
    for (BossHenterprise* b : {h.server, h.client}) {
        EXPECT_FLOAT_EQ(b->scale.x, 3.0f);
        EXPECT_TRUE(b->bBlocksWaveEnd);
        EXPECT_TRUE(b->bCountedInStatistics);
        EXPECT_FALSE(b->bDieWhenEmpty);
        EXPECT_TRUE(b->bRenderChildrenFirst);
        EXPECT_EQ(b->resistantMask, 8);
        EXPECT_EQ(b->classprop_numDamageStages, 1);
        BossHenterpriseBackdrop* backdrop = b->pBackdrop.get();
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->getParentObject(),
                  GameRig::controllerOf(b == h.server ? static_cast<NetRole*>(h.wave.server) : h.wave.client)
                      ->getLayer(LAYER_EFFECTS_BACK));
        EXPECT_FLOAT_EQ(backdrop->scale.x, 2.0f);
        int circles = 0;
        for (BasicLink* l = b->collisionCircles.firstChild; l; l = l->next) {
            auto* c = dynamic_cast<CollisionCircle*>(static_cast<OqaBase*>(l));
            ASSERT_NE(c, nullptr);
            EXPECT_FLOAT_EQ(c->offset.y, 600.0f);
            EXPECT_FLOAT_EQ(c->radius, 700.0f);
            ++circles;
        }
        EXPECT_EQ(circles, 1);
    }
    EXPECT_EQ(h.client->pBackdrop->objectUID, h.server->pBackdrop->objectUID);
    // The backdrop follows the ship.
    h.placeAtTop();
    h.wave.step(1);
    EXPECT_FLOAT_EQ(h.server->pBackdrop->position.y, 480.0f);
    EXPECT_FLOAT_EQ(h.client->pBackdrop->position.y, 480.0f);
    EXPECT_TRUE(h.wave.inLockStep(false, false));
}

// Each kind's objects on both peers, under the same UIDs.
TEST(BossHenterpriseAttacks, EachMakesItsObjectsOnBothPeers) {
    struct Case {
        int32_t kind;
        Counts made;
    };
    const Case cases[] = {
        {0, {}},
        {1, {{nameOf(BulletElectricityArcBeam1::classRecord), 1}}},
        {2, {{nameOf(FeatherMinion::classRecord), 20}}},
        {3, {{nameOf(Egg5::classRecord), 2}}},
        {4, {{nameOf(BulletBolt4::classRecord), 8}}},
        {5, {{nameOf(ChickMinion::classRecord), 4}}},
        {6, {{nameOf(RazizorMetalMinion::classRecord), 4}}},
        {7, {}},
        {8, {{nameOf(BulletTaperPink::classRecord), 2}}},
        {9, {}},
        {10, {{nameOf(BulletTaperPink::classRecord), 8}}},
        {11, {{nameOf(BulletEnergyBall::classRecord), 1}}},
        {-1, {}},
        {12, {}},
    };
    HenterpriseWave h;
    ASSERT_TRUE(h.start());
    h.placeAtTop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Counts onServer, onClient;
        h.attack(c.kind, &onServer, &onClient);
        EXPECT_EQ(onServer, c.made);
        EXPECT_EQ(onClient, c.made);
        EXPECT_TRUE(h.wave.inLockStep(false, false));
    }
    // Feathers, chicks and metal chickens are the body's children.
    int minions = 0;
    for (BasicLink* l = h.client->firstChild; l; l = l->next) minions += dynamic_cast<Enemy*>(static_cast<OqaBase*>(l)) != nullptr;
    EXPECT_EQ(minions, 28);
}

// Eggs cycle the mounts 0, 1, 2, 3, 0 on both sides (x = 3 x mount x);
// a tapered pair with the counter at 0 takes mount 3; a negative counter
// from a peer wraps to a mount too.
// The camera at the open-space zoom too, so that the outer mounts (x = 936)
// lie in view and their eggs stay.
TEST(BossHenterpriseAttacks, CounterPicksTheMounts) {
    HenterpriseWave h(3.0f);
    ASSERT_TRUE(h.start());
    h.placeAtTop();
    auto newest = [&](auto tag, NetRole* role) {
        using T = std::remove_pointer_t<decltype(tag)>;
        auto all = HenterpriseWave::inLayer<T>(role, LAYER_ENEMY_BULLETS);
        std::vector<float> xs;
        for (size_t i = all.size() >= 2 ? all.size() - 2 : 0; i < all.size(); ++i) xs.push_back(all[i]->position.x);
        return xs;
    };
    Counts s, c;
    h.attack(8, &s, &c);
    EXPECT_EQ(newest(static_cast<BulletTaperPink*>(nullptr), h.wave.client), (std::vector<float>{-936.0f, 936.0f}));
    const float expected[] = {495.0f, 642.0f, 789.0f, 936.0f, 495.0f};
    for (float x : expected) {
        h.attack(3, &s, &c);
        EXPECT_EQ(newest(static_cast<Egg5*>(nullptr), h.wave.server), (std::vector<float>{-x, x}));
        EXPECT_EQ(newest(static_cast<Egg5*>(nullptr), h.wave.client), (std::vector<float>{-x, x}));
    }
    EXPECT_EQ(h.server->attackCounter, 5);
    EXPECT_EQ(h.client->attackCounter, 5);
    for (BossHenterprise* b : {h.server, h.client}) b->attackCounter = -5;
    h.attack(3, &s, &c);
    EXPECT_EQ(newest(static_cast<Egg5*>(nullptr), h.wave.client), (std::vector<float>{-936.0f, 936.0f}));
    EXPECT_TRUE(h.wave.inLockStep(false, false));
}

// The energy ball keeps within pi/8 of the bow however far aside the ship.
TEST(BossHenterpriseAttacks, AimedCannonKeepsNearTheBow) {
    HenterpriseWave h;
    ASSERT_TRUE(h.start());
    h.placeAtTop();
    PlayerObject* ship = nullptr;
    h.wave.onServer([&] {
        PlayerInfo* player = h.wave.serverRoot()->findSoloPlayerInfo();
        ship = player ? player->pPlayerObject.get() : nullptr;
    });
    ASSERT_NE(ship, nullptr);
    ship->position = Vector(790.0f, 470.0f, 0.0f);
    Counts s, c;
    h.attack(11, &s, &c);
    auto balls = HenterpriseWave::inLayer<BulletEnergyBall>(h.wave.client, LAYER_ENEMY_BULLETS);
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_NEAR(balls[0]->heading, -HALF_PI + PI / 8.0f, 1e-3f);
}

// The death takes every enemy bullet in play, beams included.
TEST(BossHenterprise, DeathClearsTheEnemyBullets) {
    HenterpriseWave h;
    ASSERT_TRUE(h.start());
    h.placeAtTop();
    Counts s, c;
    h.attack(1, &s, &c);
    h.attack(4, &s, &c);
    ASSERT_FALSE(HenterpriseWave::inLayer<OqaBase>(h.wave.client, LAYER_ENEMY_BULLETS).empty());
    h.wave.onServer([&] { h.server->takeDamage(nullptr, nullptr, 60000, 0, false, nullptr, Vector()); });
    h.wave.step(2);
    EXPECT_TRUE(HenterpriseWave::inLayer<OqaBase>(h.wave.server, LAYER_ENEMY_BULLETS).empty());
    EXPECT_TRUE(HenterpriseWave::inLayer<OqaBase>(h.wave.client, LAYER_ENEMY_BULLETS).empty());
}

// A late joiner gets the facing, the face signs, the counter and all
// sixteen offsets, and its next attack's objects take the server's UIDs.
TEST(BossHenterpriseNet, LateJoinerCopiesTheAttackState) {
    HenterpriseWave h;
    ASSERT_TRUE(h.start());
    h.placeAtTop();
    h.server->faceSignX = -1;
    h.server->faceSignY = 0;
    h.server->angleOffset = 1.2345678f;
    h.server->attackCounter = 7;
    for (int i = 0; i < BossHenterprise::AIM_OFFSETS; ++i) h.server->aimOffsets[i] = 0.125f * static_cast<float>(i + 1);
    GameClient* late = h.wave.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<BossHenterprise>(late, h.server->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->angleOffset, 1.2345678f);
    EXPECT_EQ(copy->faceSignX, -1);
    EXPECT_EQ(copy->faceSignY, 0);
    EXPECT_EQ(copy->attackCounter, 7);
    for (int i = 0; i < BossHenterprise::AIM_OFFSETS; ++i) EXPECT_FLOAT_EQ(copy->aimOffsets[i], 0.125f * static_cast<float>(i + 1)) << i;
    ASSERT_NE(copy->pBackdrop.get(), nullptr);
    const int32_t mark = h.wave.server->nextObjectUID - 1;
    h.wave.onServer([&] { h.server->attack(10, h.server->position); });
    h.wave.step(1);
    EXPECT_EQ(HenterpriseWave::madeAbove(late, mark), (Counts{{nameOf(BulletTaperPink::classRecord), 8}}));
    for (int32_t uid = mark + 1; uid < h.wave.server->nextObjectUID; ++uid) {
        OqaBase* mine = h.wave.server->lookupObject(uid);
        OqaBase* theirs = late->lookupObject(uid);
        if (!mine) continue;
        ASSERT_NE(theirs, nullptr) << uid;
        EXPECT_EQ(mine->getRuntimeClass(), theirs->getRuntimeClass()) << uid;
    }
}

// A hostile host's records and states on a client: kinds no fight sends do
// nothing; a backdrop reference naming a chick is malformed; a negative
// counter is a number like any other.
TEST(BossHenterpriseNet, HostileHostOnAClient) {
    {
        HenterpriseWave h;
        ASSERT_TRUE(h.start());
        for (int32_t kind : {-1, 12, INT_MAX}) {
            SCOPED_TRACE(kind);
            const int32_t mark = h.wave.client->nextObjectUID - 1;
            Packet hostile(PACKET_NETWORK);
            h.wave.onServer([&] {
                BossHenterpriseAttackRPC call(h.server, Vector(), kind);
                h.wave.server->queueRPC(&call, &hostile);
            });
            EXPECT_TRUE(RolePair::deliver(hostile, h.wave.client));
            EXPECT_TRUE(HenterpriseWave::madeAbove(h.wave.client, mark).empty());
        }
        SCOPED_TRACE("attackCounter -5");
        h.server->attackCounter = -5;
        Packet state(PACKET_NETWORK);
        h.wave.onServer([&] { h.wave.server->sendCopyObject(h.server, &state); });
        EXPECT_TRUE(RolePair::deliver(state, h.wave.client));
        EXPECT_EQ(h.client->attackCounter, -5);
        Counts s, c;
        h.attack(8, &s, &c);
        EXPECT_EQ(c, (Counts{{nameOf(BulletTaperPink::classRecord), 2}}));
    }
    {
        SCOPED_TRACE("backdrop naming a chick");
        HenterpriseWave h;
        ASSERT_TRUE(h.start());
        h.placeAtTop();
        Counts s, c;
        h.attack(5, &s, &c);
        ChickMinion* chick = nullptr;
        for (BasicLink* l = h.server->firstChild; l && !chick; l = l->next)
            chick = dynamic_cast<ChickMinion*>(static_cast<OqaBase*>(l));
        ASSERT_NE(chick, nullptr);
        // The writer names the object by its UID: the backdrop under the chick's.
        BossHenterpriseBackdrop* backdrop = h.server->pBackdrop.get();
        const int32_t kept = backdrop->objectUID;
        Packet state(PACKET_NETWORK);
        backdrop->objectUID = chick->objectUID;
        h.wave.onServer([&] { h.wave.server->sendCopyObject(h.server, &state); });
        backdrop->objectUID = kept;
        EXPECT_FALSE(RolePair::deliver(state, h.wave.client));
        EXPECT_EQ(h.wave.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(h.wave.readLog().find("Pointer to an object of the wrong class."), std::string::npos);
    }
}

// Bare bodies spawned and copied on a client do not crash.
TEST(BossHenterpriseNet, BareBodySpawnedAndCopied) {
    HenterpriseWave h;
    ASSERT_TRUE(h.start());
    BossHenterprise* bare = nullptr;
    h.wave.onServer([&] {
        bare = new BossHenterprise();
        h.wave.server->registerObject(bare, 0);
        GameRig::controllerOf(h.wave.server)->getLayer(LAYER_ENEMIES)->addChild(bare);
    });
    h.wave.step(3);
    auto* copy = GameRig::twin<BossHenterprise>(h.wave.client, bare->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pBackdrop.get(), nullptr);
    Counts s, c;
    h.wave.onServer([&] { bare->attack(3, bare->position); });
    h.wave.step(1);
}

// The beam warnings on a client only: eight strips along the mounts' lines,
// lit one mount after another (kind 7) or all at once for 2 s (kind 9).
TEST(BossHenterpriseAttacks, BeamWarningsShowOnClientsOnly) {
    HenterpriseWave h;
    ASSERT_TRUE(h.start());
    h.placeAtTop();
    for (int32_t kind : {7, 9}) {
        SCOPED_TRACE(kind);
        const size_t before = HenterpriseWave::inLayer<StripBeam>(h.wave.client, LAYER_EFFECTS_BACK).size();
        Counts s, c;
        h.attack(kind, &s, &c);
        auto strips = HenterpriseWave::inLayer<StripBeam>(h.wave.client, LAYER_EFFECTS_BACK);
        ASSERT_EQ(strips.size(), before + 8);
        EXPECT_TRUE(HenterpriseWave::inLayer<StripBeam>(h.wave.server, LAYER_EFFECTS_BACK).empty());
        const double stagger[] = {0.0, 0.25, 0.5, 0.75};
        for (size_t i = 0; i < 8; ++i) {
            const StripBeam* strip = strips[before + i];
            // The client has ticked them once since.
            EXPECT_NEAR(strip->delay, kind == 7 ? stagger[i % 4] : 0.0, GameRig::FRAME + 1e-9) << i;
            EXPECT_NEAR(strip->lifetime, kind == 7 ? 1.0 : 2.0, GameRig::FRAME + 1e-9) << i;
            EXPECT_FLOAT_EQ(strip->scale.x, 3.0f);
            EXPECT_NEAR(strip->rotation.z, -HALF_PI, 1e-6f);
        }
        EXPECT_FLOAT_EQ(strips[before]->position.x, -495.0f);
        EXPECT_FLOAT_EQ(strips[before + 7]->position.x, 936.0f);
    }
}

// The engine loop plays on the client only; hits: the hyper gun's bit does
// 0.85 times, and the killing hit plays no "explosionSmall".
TEST(BossHenterprise, EngineLoopAndHits) {
    HenterpriseWave h;
    Sound* engine = h.wave.addSound(L"engineHenterprise");
    Sound* small = h.wave.addSound(L"explosionSmall");
    ASSERT_TRUE(h.start());
    EXPECT_EQ(h.wave.soundStarts(engine), 1);
    EXPECT_EQ(h.wave.soundRates(engine), (std::vector<float>{1.0f}));
    h.placeAtTop();
    h.wave.onServer([&] { h.server->takeDamage(nullptr, nullptr, 1000, 8, false, nullptr, h.server->position); });
    h.wave.step(1);
    EXPECT_EQ(h.server->hitPoints, 60000 - 850);
    EXPECT_EQ(h.client->hitPoints, 60000 - 850);
    EXPECT_EQ(h.wave.soundStarts(small), 1);
    const int32_t uid = h.server->objectUID;
    h.wave.onServer([&] { h.server->takeDamage(nullptr, nullptr, 100000, 0, false, nullptr, h.server->position); });
    h.wave.step(1);
    EXPECT_EQ(GameRig::twin<BossHenterprise>(h.wave.client, uid), nullptr);
    EXPECT_EQ(h.wave.soundStarts(small), 1);
}

// The damage-stage effects on a client: smoke, sparks and debris at six rim
// points spread over 7 pi / 40 either side of the bow at the top edge and
// pi / 10 at a side edge, split between the two effects layers; none on the
// server.
TEST(BossHenterprise, StageEffectsAlongTheRim) {
    HenterpriseWave h;
    ASSERT_TRUE(h.start());
    h.placeAtTop();
    struct Case {
        int32_t signX, signY;
        // The outermost sparks' x, the ship at (0, 480) with its bow down, scale 3.
        float firstX, lastX, firstY;
    };
    // x = 3 x 700 cos(3 pi / 2 -+ a), y = 480 + 3 (600 + 700 sin(3 pi / 2 - a)).
    const Case cases[] = {
        {0, 1, -1097.2470f, 1097.2470f, 489.4557f},
        {1, 0, -648.9357f, 648.9357f, 282.7813f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signX);
        h.client->faceSignX = c.signX;
        h.client->faceSignY = c.signY;
        std::vector<SparkEffect*> sparks;
        size_t before[2] = {};
        const PlayLayer layers[2] = {LAYER_EFFECTS_BACK, LAYER_EFFECTS_FRONT};
        for (int i = 0; i < 2; ++i) before[i] = HenterpriseWave::inLayer<OqaBase>(h.wave.client, layers[i]).size();
        const size_t serverBefore = HenterpriseWave::inLayer<OqaBase>(h.wave.server, LAYER_EFFECTS_FRONT).size();
        h.wave.onClient([&] { h.client->onDamageStageChanged(); });
        h.wave.onServer([&] { h.server->onDamageStageChanged(); });
        size_t smoke = 0, debris = 0;
        for (int i = 0; i < 2; ++i) {
            auto all = HenterpriseWave::inLayer<OqaBase>(h.wave.client, layers[i]);
            for (size_t k = before[i]; k < all.size(); ++k) {
                if (auto* s = dynamic_cast<SparkEffect*>(all[k])) sparks.push_back(s);
                smoke += dynamic_cast<SmokeEmitter*>(all[k]) != nullptr;
                debris += dynamic_cast<DebrisEmitter*>(all[k]) != nullptr;
            }
        }
        EXPECT_EQ(smoke, 6u);
        EXPECT_EQ(debris, 6u);
        ASSERT_EQ(sparks.size(), 6u);
        std::sort(sparks.begin(), sparks.end(), [](SparkEffect* a, SparkEffect* b) { return a->position.x < b->position.x; });
        EXPECT_NEAR(sparks.front()->position.x, c.firstX, 0.05f);
        EXPECT_NEAR(sparks.back()->position.x, c.lastX, 0.05f);
        EXPECT_NEAR(sparks.front()->position.y, c.firstY, 0.05f);
        EXPECT_EQ(HenterpriseWave::inLayer<OqaBase>(h.wave.server, LAYER_EFFECTS_FRONT).size(), serverBefore);
    }
}

// A hit shows its explosion particles on the client only with the detail
// setting on; the sound plays either way.
TEST(BossHenterprise, HitParticlesOnlyWithDetail) {
    HenterpriseWave h;
    Sound* small = h.wave.addSound(L"explosionSmall");
    ASSERT_TRUE(h.start());
    h.placeAtTop();
    const int32_t kept = GLOBAL->config.detailLevel;
    for (int32_t detail : {0, 1}) {
        SCOPED_TRACE(detail);
        GLOBAL->config.detailLevel = detail;
        const size_t before = HenterpriseWave::inLayer<ExplosionEffect>(h.wave.client, LAYER_EFFECTS_FRONT).size();
        const int sounds = h.wave.soundStarts(small);
        h.wave.onServer([&] { h.server->takeDamage(nullptr, nullptr, 100, 0, false, nullptr, h.server->position); });
        h.wave.step(1);
        EXPECT_EQ(HenterpriseWave::inLayer<ExplosionEffect>(h.wave.client, LAYER_EFFECTS_FRONT).size() - before,
                  detail > 0 ? 1u : 0u);
        EXPECT_EQ(h.wave.soundStarts(small), sounds + 1);
        EXPECT_TRUE(HenterpriseWave::inLayer<ExplosionEffect>(h.wave.server, LAYER_EFFECTS_FRONT).empty());
    }
    GLOBAL->config.detailLevel = kept;
}
