// The chickens, chicks, shells and placeholders of a wave built in one call
// on every peer of a local game: the same objects under the same UIDs after
// the build, after a minute of autofire, after the server's kills with their
// drops and a shell's release, and on a client that joins late.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "ChickenRig.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/Collectible.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickFrozen.h"
#include "game/enemies/ChickFrozenRPCs.h"
#include "game/enemies/ChickMinion.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/ChickScuba.h"
#include "game/enemies/ChickTumble.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EggshellRPCs.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorMetalMinion.h"
#include "game/enemies/RazizorPilot.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletBolt4.h"
#include "game/projectiles/BulletDroppings.h"
#include "game/projectiles/Egg5.h"

namespace {

// Builds the cast in its call, as a wave's build step does on every peer.
class ChickenCastStage : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    void local_build();
};

OQA_IMPLEMENT_CLASS_ID(ChickenCastStage, 0x5eed5001, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(ChickenCastStage))
OQA_RPC(ChickenCastBuildRPC, ChickenCastStage, local_build, 0x5eed5002, RPC::RUNS_EVERYWHERE | RPC::ONCE);

// Each kind's own construct call.
template <class T>
void constructMember(T* e) {
    if constexpr (std::is_base_of_v<Razizor, T>)
        RazizorConstructRPC::send(e);
    else if constexpr (std::is_base_of_v<Chick, T>)
        ChickConstructRPC::send(e);
    else if constexpr (std::is_base_of_v<ChickFrozen, T>)
        ChickFrozenConstructRPC::send(e);
    else
        EnemyConstructRPC::send(e);
}

template <class T>
T* castMember(int slot, const std::function<void(T*)>& construct, const std::function<void(T*)>& configure) {
    OqaBase* layer = PlayField::getCurrent()->getLayer(LAYER_ENEMIES);
    return createInOrder<T>(new T(), layer, construct, [&](T* e) {
        configure(e);
        // Two rows across the upper half of the view.
        const float x = -175.0f + 50.0f * static_cast<float>(slot % 8);
        const float y = slot < 8 ? 100.0f : 160.0f;
        NavigatorJumpToRPC::send(e->navigator.get(), Vector(x, y), 0.0f, nullptr);
    });
}

template <class T>
T* castMember(int slot, const std::function<void(T*)>& configure) {
    return castMember<T>(slot, constructMember<T>, configure);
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
    // The chicks of every kind and the frozen one.
    castMember<Chick>(6, [](Chick*) {});
    castMember<ChickScuba>(7, [](ChickScuba*) {});
    castMember<ChickTumble>(8, [](ChickTumble*) {});
    castMember<ChickMinion>(9, [](ChickMinion*) {});
    castMember<ChickFrozen>(10, [](ChickFrozen*) {});
    // A coin shell around a chicken made in no layer, as the waves do.
    Razizor* inside = createInOrder<Razizor>(new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); });
    castMember<EggshellCoin>(
        11, [](EggshellCoin* e) { e->construct(0, 0.8f); },
        [inside](EggshellCoin* e) { EggshellSetContentRPC::send(e, inside); });
    // An empty shell that leaves a floating coin of type 2.
    castMember<Eggshell>(12, [](Eggshell* e) { e->construct(2, 0.8f); }, [](Eggshell*) {});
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
    ASSERT_EQ(cast.size(), 13u);
    // Each peer squashes its own chicks (and so their circles) by its own phase.
    EXPECT_TRUE(rig.inLockStep(true, false)) << GameRig::describeTree(*rig.server, false);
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
    // The shells: one holds a chicken in no layer, out of reach on both peers.
    auto* coinShell = dynamic_cast<EggshellCoin*>(cast[11]);
    auto* emptyShell = dynamic_cast<Eggshell*>(cast[12]);
    ASSERT_NE(coinShell, nullptr);
    ASSERT_NE(emptyShell, nullptr);
    EXPECT_EQ(emptyShell->coinType, 2);
    EXPECT_EQ(static_cast<Eggshell*>(rig.twinOnClient(emptyShell))->coinType, 2);
    Enemy* inside = coinShell->content.get();
    ASSERT_NE(dynamic_cast<Razizor*>(inside), nullptr);
    Enemy* insideTwin = rig.twinOnClient(inside);
    ASSERT_NE(insideTwin, nullptr);
    EXPECT_EQ(static_cast<Eggshell*>(rig.twinOnClient(coinShell))->content.get(), insideTwin);
    for (Enemy* e : {inside, insideTwin}) {
        EXPECT_TRUE(e->bIntangible);
        EXPECT_EQ(e->parent, nullptr);
    }

    // A minute of autofire: eggs, droppings and bolts on every peer alike.
    int bolts = 0;
    int eggs = 0;
    int droppings = 0;
    int eggsCompared = 0;
    for (int second = 0; second < 60; ++second) {
        rig.step(50);
        OqaBase* shots = chickens.serverLayer(LAYER_ENEMY_BULLETS);
        bolts = std::max(bolts, countOf(shots, &BulletBolt4::classRecord));
        eggs = std::max(eggs, countOf(shots, &Egg5::classRecord));
        droppings = std::max(droppings, countOf(shots, &BulletDroppings::classRecord));
        // The server's bolts reach the clients as new objects, which a client
        // ticks in the frame it receives them: their flights may differ by a
        // frame, the objects may not.
        ASSERT_TRUE(rig.inLockStep(false)) << "after " << second + 1 << " s";
        // Eggs are laid on every peer from the shared draws: equal speeds.
        for (BasicLink* link = shots->firstChild; link; link = link->next) {
            auto* egg = dynamic_cast<Egg5*>(static_cast<OqaBase*>(link));
            if (!egg) continue;
            Egg5* twin = rig.twinOnClient(egg);
            ASSERT_NE(twin, nullptr);
            EXPECT_EQ(twin->velocity.x, egg->velocity.x);
            EXPECT_EQ(twin->velocity.y, egg->velocity.y);
            ++eggsCompared;
        }
    }
    EXPECT_GT(bolts, 0);
    EXPECT_GT(eggs, 0);
    EXPECT_GT(droppings, 0);
    EXPECT_GT(eggsCompared, 0);
    // The enclosed chicken neither flew nor laid.
    EXPECT_EQ(inside->parent, nullptr);

    // The server kills every chicken, chick and shell; each bird drops food.
    rig.onServer([&] {
        for (Enemy* e : cast) {
            if (dynamic_cast<DummyEnemy*>(e) || dynamic_cast<ChickFrozen*>(e)) continue;
            if (e->carriedCount[DROP_FOOD0]) e->setCarried(DROP_FOOD0, 1, 1.0f);
            if (e->carriedCount[DROP_FOOD2]) e->setCarried(DROP_FOOD2, 1, 1.0f);
            e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, e->position);
        }
    });
    rig.step(3);
    // Left: the placeholder, the frozen chick and the released chicken.
    const std::vector<Enemy*> left = castOf(chickens);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_NE(std::find(left.begin(), left.end(), inside), left.end());
    // Food of nine birds, the coin shell's coin and the floating coin.
    EXPECT_GE(countOf(chickens.serverLayer(LAYER_COLLECTIBLES), &Collectible::classRecord), 11);
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)}) {
        SCOPED_TRACE(role == rig.server ? "server" : "client");
        EXPECT_EQ(countOf(chickens.layer(role, LAYER_COLLECTIBLES), &CollectibleFloatingCoin::classRecord), 1);
        // The release on both peers: in the enemy layer and hittable.
        Enemy* released = role == rig.server ? inside : insideTwin;
        EXPECT_EQ(released->parent, chickens.layer(role, LAYER_ENEMIES));
        EXPECT_FALSE(released->bIntangible);
    }
    EXPECT_TRUE(rig.inLockStep(false));

    // A late joiner sees the same world.
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(GameRig::sameTrees(*rig.server, *late, false));
    rig.step(50);
    EXPECT_TRUE(rig.inLockStep(false));
}
