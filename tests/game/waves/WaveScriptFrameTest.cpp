// The frame of the scripted waves: the play-field rectangle, the layers a
// script fills (a missing one stops it with a failed assertion), the NavKill
// appended without a construct call, and how a script reads its variant.
#include "game/waves/WaveScript.h"

#include <gtest/gtest.h>

#include "engine/core/Oqa.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/Navigator.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"

namespace {

// Shows how a script reads its variant.
class FormProbe : public WaveScript {
public:
    FormProbe() : WaveScript(1440, 0, true) {}
    using WaveScript::isLaterForm;
};

}  // namespace

TEST(WaveScriptFrame, TheConstructorSetsTheTitlesAndTheOffer) {
    Oqa engine{Oqa::BareTag{}};
    const FormProbe probe;
    EXPECT_EQ(probe.introLine1, 0);
    EXPECT_EQ(probe.introLine2, 1440);
    EXPECT_EQ(probe.introLine3, 0);
    EXPECT_TRUE(probe.bCleanSweep);
    EXPECT_EQ(probe.getRuntimeClass(), &Wave::classRecord);
}

TEST(WaveScriptFrame, AnyVariantAboveZeroIsTheLaterForm) {
    struct Case {
        int32_t variant;
        bool bLater;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {7, true}};
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        FormProbe probe;
        probe.local_setVariant(c.variant);
        EXPECT_EQ(probe.isLaterForm(), c.bLater) << c.variant;
    }
}

TEST(WaveScriptFrame, BoundsAreTheLogicalScreenAtTheZoom) {
    struct Case {
        float zoom;
        float left, top, right, bottom;
    };
    const Case cases[] = {{1.0f, -400.0f, 240.0f, 400.0f, -240.0f}, {1.25f, -500.0f, 300.0f, 500.0f, -300.0f}};
    GameRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        rig.serverController()->getView().setZoomNow(c.zoom);
        rig.onServer([&] {
            const WaveScript::Bounds b = WaveScript::playfieldBounds();
            EXPECT_EQ(b.left, c.left);
            EXPECT_EQ(b.top, c.top);
            EXPECT_EQ(b.right, c.right);
            EXPECT_EQ(b.bottom, c.bottom);
        });
    }
}

TEST(WaveScriptFrame, TheLayersAreTheControllersAndWithoutAGameAScriptStops) {
    GameRig rig;
    rig.onServer([&] {
        EXPECT_EQ(WaveScript::layer(LAYER_ENEMIES), rig.serverController()->getLayer(LAYER_ENEMIES));
        EXPECT_EQ(WaveScript::layer(LAYER_WAVE_HELPERS), rig.serverController()->getLayer(LAYER_WAVE_HELPERS));
    });
    // No role current: no game.
    EXPECT_FATAL(WaveScript::layer(LAYER_ENEMIES), "Assertion failed\\.(.|\n)*playField!=NULL");
    EXPECT_FATAL(WaveScript::playfieldBounds(), "Assertion failed\\.(.|\n)*playField!=NULL");
}

TEST(WaveScriptFrame, AKillIsRegisteredAndAppendedOnly) {
    GameRig rig;
    NavKill* kill = nullptr;
    Navigator* navigator = nullptr;
    rig.onServer([&] {
        navigator = registerInOrder(new Navigator(), rig.serverController()->getLayer(LAYER_WAVE_HELPERS));
        const int32_t next = rig.server->nextObjectUID;
        kill = WaveScript::appendKill(navigator);
        ASSERT_NE(kill, nullptr);
        EXPECT_EQ(kill->objectUID, next);
    });
    // The last command of the navigator's queue, on both peers.
    EXPECT_EQ(navigator->lastChild, kill);
    rig.step(3);
    EXPECT_TRUE(rig.inLockStep());
    const NavKill* copy = rig.twinOnClient(kill);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent, rig.twinOnClient(navigator));
    // Without a navigator a script stops.
    rig.onServer([&] { EXPECT_FATAL(WaveScript::appendKill(nullptr), "navigator!=NULL"); });
}
