// Effects of every family made by a handler that runs on every peer, in a
// game-test session: only a presenting client builds them, the shared state
// of the game stays as it was, and the shared generator is out of reach.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRole.h"
#include "app/Global.h"
#include "game/controller/GameController.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/ArtifactReveal.h"
#include "game/effects/CrystalDebrisEmitter.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/EggBreak.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/ExhaustEmitter.h"
#include "game/effects/ExhaustFlame.h"
#include "game/effects/FadingFlash.h"
#include "game/effects/FeatherParticle.h"
#include "game/effects/FlameBurstEmitter.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/GalaxyGlint.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/effects/StormSpark.h"
#include "game/effects/VentEmitter.h"
#include "game/effects/WaterCaustics.h"
#include "game/framework/PresentationBlock.h"
#include "game/program/GameGlobal.h"
#include "game/vocabulary/PlayLayer.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"

namespace {

// Goes by the role that is current at the moment of the call, so it has to be called from inside a
// handler the rig runs for a peer, not beforehand.
OqaBase* presentedEffectsLayer() {
    return GameRig::controllerOf(NetRole::getCurrent())->getLayer(LAYER_EFFECTS_FRONT);
}

// The cast is unchecked: the name has to be that of a skin, with its index as in "spark:0", not
// that of a whole texture.
Skin* presentedSkin(const wchar_t* name) { return static_cast<Skin*>(OQA->pResourceManager->find(name, true)); }

// The glows repeat 10, 20 as plain numbers, so a change here does not move them.
const Vector PRESENTED_AT(10, 20);

// An emitter counts as one child of the layer however many particles it throws: the 50 bubbles add
// 1, and the whole call adds 5.
void makeBursts(OqaBase* layer) {
    const Vector& at = PRESENTED_AT;
    layer->appendChild(new AirBubbleEmitter(50, 0xffffffffu, at, 0, 10, 100, 0, TWO_PI, 0.5, 2.0, 4, 6));
    layer->appendChild(new SmokeEmitter(10, 0x80000080u, 0xff0000ffu, 0x8000ffffu, nullptr, at, 0, 10, 100, 0,
                                        TWO_PI, 0.75, 1.5, 1, 2, nullptr, nullptr));
    layer->appendChild(new FlameBurstEmitter(1, at, 0, 300, 350, 0, PI / 32, 1.0, 1.5, 0.75f, 1.25f));
    layer->appendChild(new VentEmitter(20, 0xff0000ffu, at, 0, 50, 100, PI / 2, PI, 1.0));
    layer->appendChild(new SpriteBurstEmitter(presentedSkin(L"sparkB:0"), 10, at, 0, 0, TWO_PI, 200, 800, 0.5f, 1, 1));
}

void makeDebrisFeathersAndSprites(OqaBase* layer) {
    const Vector& at = PRESENTED_AT;
    layer->appendChild(new DebrisEmitter(9, 6, true, at, 0, HALF_PI, PI, 100, 300, 0.5f, 1, 1.0, 0.0));
    layer->appendChild(new CrystalDebrisEmitter(4, true, 0xff8080ffu, at, 0, HALF_PI, PI, 100, 300, 0.25f, 0.75f,
                                                1.0, 0.0));
    layer->appendChild(new FeatherParticle(0, at, 0, 1.0f, 50));
    layer->appendChild(new EggBreak(at, 0));
}

void makeGlows(OqaBase* layer) {
    layer->appendChild(new ArtifactReveal(1));
    layer->appendChild(new EnergyPull(0xc00000ffu, 0xc000ffffu, 10, 20, 0, 6.0, 2.0f, 1.0, 1.0));
    layer->appendChild(new GalaxyGlint(10, 20, 0));
}

// An engine's exhaust lasts as long as its owner.
void makeExhaust(OqaBase* layer) {
    // Colours and size are set before the flame joins the layer, so no tick can reach it half set
    // up.
    auto* flame = new ExhaustFlame();
    flame->setColours(0xff000080u, 0xff0040ffu);
    flame->setExhaust(64.0f, 1.0f);
    layer->appendChild(flame);
    layer->appendChild(new ExhaustEmitter(20));
}

// The caustics last as long as the scenery.
void makeFlashesOverlaysAndFlamingDebris(OqaBase* layer) {
    const Vector& at = PRESENTED_AT;
    layer->appendChild(new FadingFlash(presentedSkin(L"flareBig:0"), 0xff00ff80u, at.x, at.y, 0, 2.0f, 4.0));
    layer->appendChild(new StormSpark(presentedSkin(L"spark:0"), 0x80ff0000u, at.x, at.y, 0, 400, HALF_PI, 4.0));
    // Takes the whole texture, hence the name without an index and a lookup of its own instead of
    // presentedSkin.
    layer->appendChild(new FlamingDebrisEmitter(static_cast<Texture*>(OQA->pResourceManager->find(L"debrisPanel", true)),
                                                3, 0x80000080u, 0, 0xff0000ffu, at, 0, HALF_PI, PI, 200, 400, 0.5f, 1,
                                                1.0, 0.125, 0xff000080u, 0x8000ffffu, 0x80000040u));
    layer->appendChild(new WaterCaustics());
}

struct EffectFamily {
    const char* name;
    void (*make)(OqaBase* layer);
    // Children that one call of make adds directly to the layer. It has to follow the number of
    // appendChild calls in that function.
    unsigned made;
    // Of those, the ones that stay until their owner removes them.
    unsigned lasting;
};

// The made column adds up to 5 + 4 + 3 + 2 + 4 = 18 and the lasting column to 2 + 1 = 3. The test
// below has both sums as plain numbers, so a new row or a changed count needs them adjusted too.
const EffectFamily EFFECT_FAMILIES[] = {
    {"bursts", makeBursts, 5, 0},
    {"debris, feathers and sprites", makeDebrisFeathersAndSprites, 4, 0},
    {"glows", makeGlows, 3, 0},
    {"exhaust", makeExhaust, 2, 2},
    {"flashes, overlays and flaming debris", makeFlashesOverlaysAndFlamingDebris, 4, 1},
};

unsigned effectsOn(NetRole* role) {
    return static_cast<unsigned>(GameRig::controllerOf(role)->getLayer(LAYER_EFFECTS_FRONT)->getChildCount());
}

// The next draws of a copy of the role's shared generator.
std::string nextSharedDraws(NetRole* role) {
    // Drawing from a copy leaves the role's generator where it stands, so looking at it does not
    // cause the very change the test looks for.
    NetRandom copy = role->netRandom;
    std::string out;
    for (int i = 0; i < 4; ++i) out += std::to_string(copy.next()) + " ";
    return out;
}

}  // namespace

// Runs each of the five families on each of the three peers, 15 runs without a step in between,
// then compares the shared state with the baselines, and only then lets the session play on until
// the passing effects are gone.
TEST(PresentedEffects, OnlyAPresentingClientBuildsThem) {
    GameRig rig;
    rig.addDataSetStubs(4);
    rig.global->config.detailLevel = 1;
    // The baselines come after the data set stubs, so those do not count as a change.
    const std::string serverTree = GameRig::describeTree(*rig.server, true);
    const std::string clientTree = GameRig::describeTree(*rig.client, true);
    const size_t serverObjects = rig.server->objectMap.size();
    const size_t clientObjects = rig.client->objectMap.size();
    const std::string serverDraws = nextSharedDraws(rig.server);
    const std::string clientDraws = nextSharedDraws(rig.client);
    const unsigned serverBefore = effectsOn(rig.server);
    const unsigned clientBefore = effectsOn(rig.client);

    // What a death or hit handler does on every peer: the family's effects
    // into the effects layer, inside the presentation block.
    struct Peer {
        const char* who;
        std::function<void(const std::function<void()>&)> run;
        bool bBuilds;
    };
    const Peer peers[] = {
        {"server", [&](const std::function<void()>& handler) { rig.onServer(handler); }, false},
        {"second local player's client",
         [&](const std::function<void()>& handler) {
             // The same client object serves the next row as the presenting client. If the flag
             // stayed set, that row would build nothing and fail.
             rig.client->bSecondaryClient = true;
             rig.onClient(handler);
             rig.client->bSecondaryClient = false;
         },
         false},
        {"client", [&](const std::function<void()>& handler) { rig.onClient(handler); }, true},
    };
    unsigned lasting = 0;
    for (const EffectFamily& family : EFFECT_FAMILIES) {
        for (const Peer& peer : peers) {
            SCOPED_TRACE(std::string(family.name) + " on the " + peer.who);
            // Counted anew for every run, because the effects of earlier families are still on the
            // layer: the debris family starts with the 5 bursts already there.
            const unsigned serverHeld = effectsOn(rig.server);
            const unsigned clientHeld = effectsOn(rig.client);
            // The peer's role is made current first, then the block decides whether to run its
            // body, and the layer is looked up last, within both.
            peer.run([&] { presentationOnly([&] { family.make(presentedEffectsLayer()); }); });
            // Holds for the client's runs too: what the client builds must not turn up on the
            // server's layer.
            EXPECT_EQ(effectsOn(rig.server), serverHeld);
            EXPECT_EQ(effectsOn(rig.client) - clientHeld, peer.bBuilds ? family.made : 0u);
        }
        // Added once per family, outside the loop over the peers, since only one of the three
        // peers builds anything.
        lasting += family.lasting;
    }
    EXPECT_EQ(effectsOn(rig.server), serverBefore);
    EXPECT_EQ(effectsOn(rig.client) - clientBefore, 18u);
    // Nothing of the game changed: no UID, no object, no shared draw.
    EXPECT_EQ(GameRig::describeTree(*rig.server, true), serverTree);
    // The client's description has to match even with 18 more effects on its layer: presented
    // effects must not show up in it.
    EXPECT_EQ(GameRig::describeTree(*rig.client, true), clientTree);
    EXPECT_EQ(rig.server->objectMap.size(), serverObjects);
    EXPECT_EQ(rig.client->objectMap.size(), clientObjects);
    EXPECT_EQ(nextSharedDraws(rig.server), serverDraws);
    EXPECT_EQ(nextSharedDraws(rig.client), clientDraws);

    // The session plays on and the effects end by themselves; the artifact
    // shows for 9 s. Only an engine's exhaust and the caustics stay.
    rig.step(3);
    EXPECT_TRUE(rig.inLockStep());
    // More than the lasting ones must still be there after three steps; otherwise the fall to 3
    // further down would prove nothing about effects ending by themselves.
    EXPECT_GT(effectsOn(rig.client), clientBefore + lasting);
    rig.step(500);
    EXPECT_EQ(effectsOn(rig.client), clientBefore + 3u);
    // Compared between the two peers and not with the earlier draws, since play may have moved the
    // generators on; what matters is that both moved alike.
    EXPECT_EQ(nextSharedDraws(rig.server), nextSharedDraws(rig.client));
}

// Both flags are true just before the block is entered, so a failed check on them inside it shows
// that the block itself takes that state away for as long as its body runs.
TEST(BurstEmittersDeathTest, SharedDrawInsideThePresentationBlockIsFatal) {
    GameRig rig;
    EXPECT_FATAL(rig.onClient([&] {
        // As in a handler that runs on every peer.
        rig.client->bExecutesOnServer = rig.client->bExecutesOnClient = true;
        // The value drawn does not matter; the call has to end the program before it returns one.
        presentationOnly([&] { rig.client->netRandom.getI(10); });
    }),
                 regexLiteral("THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient"));
}
