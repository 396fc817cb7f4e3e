// Burst emitters made by a handler that runs on every peer, in a game-test
// session: only a presenting client builds them, the shared state of the
// game stays as it was, and the shared generator is out of reach.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "app/Global.h"
#include "game/controller/GameController.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/FlameBurstEmitter.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/effects/VentEmitter.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/GameGlobal.h"
#include "game/vocabulary/PlayLayer.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"

namespace {

// What a death or hit handler does on every peer: one emitter of each kind
// into the effects layer, inside the presentation block.
void throwEveryBurst() {
    presentationOnly([] {
        OqaBase* layer = GameRig::controllerOf(NetRole::getCurrent())->getLayer(LAYER_EFFECTS_FRONT);
        const Vector at(10, 20);
        Skin* spark = static_cast<Skin*>(OQA->pResourceManager->find(L"sparkB:0", true));
        layer->appendChild(new AirBubbleEmitter(50, 0xffffffffu, at, 0, 10, 100, 0, TWO_PI, 0.5, 2.0, 4, 6));
        layer->appendChild(new SmokeEmitter(10, 0x80000080u, 0xff0000ffu, 0x8000ffffu, nullptr, at, 0, 10, 100, 0,
                                            TWO_PI, 0.75, 1.5, 1, 2, nullptr, nullptr));
        layer->appendChild(new FlameBurstEmitter(1, at, 0, 300, 350, 0, PI / 32, 1.0, 1.5, 0.75f, 1.25f));
        layer->appendChild(new VentEmitter(20, 0xff0000ffu, at, 0, 50, 100, PI / 2, PI, 1.0));
        layer->appendChild(new SpriteBurstEmitter(spark, 10, at, 0, 0, TWO_PI, 200, 800, 0.5f, 1, 1));
    });
}

unsigned effectsOn(NetRole* role) {
    return static_cast<unsigned>(GameRig::controllerOf(role)->getLayer(LAYER_EFFECTS_FRONT)->getChildCount());
}

// The next draws of a copy of the role's shared generator.
std::string nextSharedDraws(NetRole* role) {
    NetRandom copy = role->netRandom;
    std::string out;
    for (int i = 0; i < 4; ++i) out += std::to_string(copy.next()) + " ";
    return out;
}

}  // namespace

TEST(BurstEmitters, OnlyAPresentingClientBuildsThem) {
    GameRig rig;
    rig.addDataSetStubs(4);
    rig.global->config.detailLevel = 1;
    const std::string serverTree = GameRig::describeTree(*rig.server, true);
    const std::string clientTree = GameRig::describeTree(*rig.client, true);
    const size_t serverObjects = rig.server->objectMap.size();
    const size_t clientObjects = rig.client->objectMap.size();
    const std::string serverDraws = nextSharedDraws(rig.server);
    const std::string clientDraws = nextSharedDraws(rig.client);
    const unsigned serverBefore = effectsOn(rig.server);
    const unsigned clientBefore = effectsOn(rig.client);

    struct Case {
        const char* who;
        std::function<void()> run;
        unsigned serverAdded, clientAdded;
    };
    const Case cases[] = {
        {"server", [&] { rig.onServer(throwEveryBurst); }, 0, 0},
        {"second local player's client",
         [&] {
             rig.client->bSecondaryClient = true;
             rig.onClient(throwEveryBurst);
             rig.client->bSecondaryClient = false;
         },
         0, 0},
        {"client", [&] { rig.onClient(throwEveryBurst); }, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        c.run();
        EXPECT_EQ(effectsOn(rig.server) - serverBefore, c.serverAdded);
        EXPECT_EQ(effectsOn(rig.client) - clientBefore, c.clientAdded);
    }
    // Nothing of the game changed: no UID, no object, no shared draw.
    EXPECT_EQ(GameRig::describeTree(*rig.server, true), serverTree);
    EXPECT_EQ(GameRig::describeTree(*rig.client, true), clientTree);
    EXPECT_EQ(rig.server->objectMap.size(), serverObjects);
    EXPECT_EQ(rig.client->objectMap.size(), clientObjects);
    EXPECT_EQ(nextSharedDraws(rig.server), serverDraws);
    EXPECT_EQ(nextSharedDraws(rig.client), clientDraws);

    // The session plays on and the bursts end by themselves.
    rig.step(3);
    EXPECT_TRUE(rig.inLockStep());
    EXPECT_GT(effectsOn(rig.client), clientBefore);
    rig.step(150);
    EXPECT_EQ(effectsOn(rig.client), clientBefore);
    EXPECT_EQ(nextSharedDraws(rig.server), nextSharedDraws(rig.client));
}

TEST(BurstEmittersDeathTest, SharedDrawInsideThePresentationBlockIsFatal) {
    GameRig rig;
    EXPECT_FATAL(rig.onClient([&] {
        // As in a handler that runs on every peer.
        rig.client->bExecutesOnServer = rig.client->bExecutesOnClient = true;
        presentationOnly([&] { rig.client->netRandom.getI(10); });
    }),
                 regexLiteral("THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient"));
}
