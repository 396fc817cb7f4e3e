// The chickens and placeholders of a wave built in one call on every peer of
// a local game: the same objects under the same UIDs after the build, after
// a minute of autofire, after the server's kills with their drops, and on a
// client that joins late.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "ChickenRig.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/Collectible.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorMetalMinion.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletBolt4.h"
#include "game/projectiles/Egg5.h"

namespace {

// Builds the cast in its call, as a wave's build step does on every peer.
class ChickenCastStage : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    void local_build();
};

OQA_IMPLEMENT_CLASS_ID(ChickenCastStage, 0x5eed5001, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(ChickenCastStage))
OQA_RPC(ChickenCastBuildRPC, ChickenCastStage, local_build, 0x5eed5002, RPC::RUNS_EVERYWHERE);

template <class T>
T* castMember(int slot, const std::function<void(T*)>& configure) {
    OqaBase* layer = PlayField::getCurrent()->getLayer(LAYER_ENEMIES);
    return createInOrder<T>(
        new T(), layer,
        [](T* e) {
            if constexpr (std::is_base_of_v<Razizor, T>)
                RazizorConstructRPC::send(e);
            else
                EnemyConstructRPC::send(e);
        },
        [&](T* e) {
            configure(e);
            // In a row across the upper half of the view.
            NavigatorJumpToRPC::send(e->navigator.get(), Vector(-150.0f + 50.0f * static_cast<float>(slot), 100.0f),
                                     0.0f, nullptr);
        });
}

void ChickenCastStage::local_build() {
    // The first wave's chickens: frames 12 and 44, watching the player.
    for (int32_t frame : {12, 44}) {
        castMember<Razizor>(frame == 12 ? 0 : 1, [&](Razizor* r) {
            RazizorSetBodySkinRPC::send(r, 0, frame);
            RazizorSetLookModeRPC::send(r, 2);
        });
    }
    castMember<RazizorMetal>(2, [](RazizorMetal* r) {
        RazizorSetBodySkinRPC::send(r, 2, 0);
        RazizorSetFaceSkinRPC::send(r, 3);
    });
    castMember<RazizorMetalMinion>(3, [](RazizorMetalMinion* r) {
        RazizorSetBodySkinRPC::send(r, 2, 0);
        RazizorSetFaceSkinRPC::send(r, 3);
    });
    castMember<RazizorPilot>(4, [](RazizorPilot* r) {
        RazizorSetBodySkinRPC::send(r, 1, 0);
        RazizorSetFaceSkinRPC::send(r, 1);
        RazizorSetBrightnessRPC::send(r, 0.75f);
    });
    castMember<DummyEnemy>(5, [](DummyEnemy*) {});
}

// The server's live enemies of the enemy layer.
std::vector<Enemy*> castOf(ChickenRig& chickens) {
    std::vector<Enemy*> cast;
    for (BasicLink* link = chickens.serverLayer(LAYER_ENEMIES)->firstChild; link; link = link->next)
        if (auto* e = dynamic_cast<Enemy*>(static_cast<OqaBase*>(link)); e && isLive(e)) cast.push_back(e);
    return cast;
}

int countOf(OqaBase* layer, const RuntimeClass* record) {
    int n = 0;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
        if (static_cast<OqaBase*>(link)->getRuntimeClass()->isDerivedFrom(record)) ++n;
    return n;
}

}  // namespace

TEST(ChickenSession, CastStaysInStepThroughFireKillsAndALateJoin) {
    ChickenRig chickens;
    GameRig& rig = chickens.rig;
    ChickenCastStage* stage = nullptr;
    rig.onServer([&] { stage = registerInOrder(new ChickenCastStage(), GameRig::controllerOf(rig.server)); });
    rig.step(2);
    rig.onServer([&] { ChickenCastBuildRPC::send(stage); });
    rig.step(3);
    const std::vector<Enemy*> cast = castOf(chickens);
    ASSERT_EQ(cast.size(), 6u);
    EXPECT_TRUE(rig.inLockStep()) << GameRig::describeTree(*rig.server, false);
    for (Enemy* e : cast) {
        Enemy* twin = rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        // Equal coin carriers and shared wing phases.
        EXPECT_EQ(twin->carriedProbability[DROP_COIN2], e->carriedProbability[DROP_COIN2]);
        if (auto* r = dynamic_cast<Razizor*>(e)) {
            EXPECT_EQ(static_cast<Razizor*>(twin)->wingPhase, r->wingPhase);
            EXPECT_EQ(static_cast<Razizor*>(twin)->bodyTexture, r->bodyTexture);
        }
    }
    EXPECT_EQ(static_cast<Razizor*>(rig.twinOnClient(cast[1]))->bodyFrame, 44);
    EXPECT_EQ(static_cast<Razizor*>(rig.twinOnClient(cast[4]))->brightness, 191);

    // A minute of autofire: eggs and bolts on every peer alike.
    int bolts = 0;
    int eggs = 0;
    for (int second = 0; second < 60; ++second) {
        rig.step(50);
        bolts = std::max(bolts, countOf(chickens.serverLayer(LAYER_ENEMY_BULLETS), &BulletBolt4::classRecord));
        eggs = std::max(eggs, countOf(chickens.serverLayer(LAYER_ENEMY_BULLETS), &Egg5::classRecord));
        // The server's bolts reach the clients as new objects, which a client
        // ticks in the frame it receives them: their flights may differ by a
        // frame, the objects may not.
        ASSERT_TRUE(rig.inLockStep(false)) << "after " << second + 1 << " s";
    }
    EXPECT_GT(bolts, 0);
    EXPECT_GT(eggs, 0);

    // The server kills every chicken; each drops food.
    rig.onServer([&] {
        for (Enemy* e : cast) {
            if (!e->carriedCount[DROP_FOOD0]) continue;
            e->setCarried(DROP_FOOD0, 1, 1.0f);
            e->takeDamage(nullptr, 1000000, 0, false, nullptr, e->position);
        }
    });
    rig.step(3);
    EXPECT_EQ(castOf(chickens).size(), 1u);
    EXPECT_GE(countOf(chickens.serverLayer(LAYER_COLLECTIBLES), &Collectible::classRecord), 5);
    EXPECT_TRUE(rig.inLockStep(false));

    // A late joiner sees the same world.
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(GameRig::sameTrees(*rig.server, *late, false));
    rig.step(50);
    EXPECT_TRUE(rig.inLockStep(false));
}
