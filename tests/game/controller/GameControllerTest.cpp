// The game controller: its construction on every peer, its layers and
// state, the wave table, zoom and bounds.
#include "game/controller/GameController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Vector.h"
#include "fx/ContextBlender.h"
#include "game/hud/ContextHud.h"
#include "game/scenery/ContextBackground.h"
#include "game/session/MyRootObject.h"
#include "support/RolePair.h"

namespace {

MyRootObject* rootOf(NetRole* role) { return dynamic_cast<MyRootObject*>(role->root); }

}  // namespace

TEST(GameController, BothPeersHoldTheControllerContextsAndLayers) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    EXPECT_TRUE(RolePair::sameObjectMaps(*pair.server, *pair.client));
    for (NetRole* role : {static_cast<NetRole*>(pair.server), static_cast<NetRole*>(pair.client)}) {
        SCOPED_TRACE(role->isServer() ? "server" : "client");
        GameController* gc = rootOf(role)->gameController.get();
        ASSERT_NE(gc, nullptr);
        // Child order is drawing order: background, play field, foreground, HUD.
        ASSERT_EQ(gc->getChildCount(), 4u);
        EXPECT_EQ(gc->getChild(0), gc->contextBackground.get());
        EXPECT_EQ(gc->getChild(1), gc->contextPlayfield.get());
        EXPECT_EQ(gc->getChild(2), gc->contextForeground.get());
        EXPECT_EQ(gc->getChild(3), gc->contextHud.get());
        ASSERT_EQ(gc->contextPlayfield->getChildCount(), 16u);
        for (int order = 1; order <= 16; order++)
            EXPECT_EQ(gc->contextPlayfield->getChild(order - 1), gc->getLayer(order)) << order;
        EXPECT_EQ(gc->getLayer(8), gc->layerEnemies.get());
        EXPECT_EQ(gc->getLayer(13), gc->layerShips.get());
        ASSERT_NE(gc->deferredEnemies.get(), nullptr);
        EXPECT_EQ(gc->deferredEnemies->parent, nullptr);
        EXPECT_EQ(gc->state, 1);
    }
    // The same UIDs on both sides.
    GameController* a = rootOf(pair.server)->gameController.get();
    GameController* b = rootOf(pair.client)->gameController.get();
    EXPECT_EQ(a->objectUID, b->objectUID);
    for (int order = 1; order <= 16; order++) EXPECT_EQ(a->getLayer(order)->objectUID, b->getLayer(order)->objectUID);
}

TEST(GameController, StateListsLayersSixFiveFourBetweenThreeAndSeven) {
    RolePair pair;
    GameController* gc = rootOf(pair.server)->gameController.get();
    Packet state(PACKET_NETWORK);
    RolePair::as(pair.server, [&] { gc->netSerializeState(state); });
    std::unique_ptr<Packet> in = RolePair::copyForReading(state);
    // The child list (none), then the state part.
    bool hasChildren = true;
    in->doBool(&hasChildren);
    EXPECT_TRUE(hasChildren);
    OqaBase* child = nullptr;
    std::vector<int32_t> children;
    RolePair::as(pair.server, [&] {
        for (int i = 0; i < 4; i++) {
            in->doPointer2(&child);
            children.push_back(child ? child->objectUID : 0);
        }
        in->doPointer2(&child);
        EXPECT_EQ(child, nullptr);
        int32_t s = 0, g = 0;
        float t = 0;
        in->doInt(&s);
        in->doInt(&g);
        in->doHalf(&t);
        const std::vector<OqaBase*> refs = {gc->contextBackground.get(), gc->contextForeground.get(),
                                            gc->contextPlayfield.get(), gc->contextHud.get(),
                                            gc->deferredEnemies.get()};
        for (OqaBase* expected : refs) {
            in->doPointer2(&child);
            EXPECT_EQ(child, expected);
        }
        const int order[16] = {1, 2, 3, 6, 5, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        for (int layer : order) {
            in->doPointer2(&child);
            EXPECT_EQ(child, gc->getLayer(layer)) << layer;
        }
    });
    EXPECT_FALSE(in->hasError());
}

TEST(GameController, SetWaveTable) {
    RolePair pair;
    GameController* gc = rootOf(pair.server)->gameController.get();
    struct Case {
        int32_t index;
        int32_t waveIndex, planet, waveInPlanet;
        float waveProgress, planetProgress;
    };
    const Case cases[] = {
        {-5, 0, 0, 0, 0.0f, 0.0f},
        {500, 120, 12, 0, 1.0f, 1.0f},
        {55, 55, 5, 5, 55.0f / 119.0f, 5.0f / 11.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        RolePair::as(pair.server, [&] { gc->setWave(c.index); });
        EXPECT_EQ(gc->waveIndex, c.waveIndex);
        EXPECT_EQ(gc->planet, c.planet);
        EXPECT_EQ(gc->waveInPlanet, c.waveInPlanet);
        EXPECT_FLOAT_EQ(gc->waveProgress, c.waveProgress);
        EXPECT_FLOAT_EQ(gc->planetProgress, c.planetProgress);
    }
}
