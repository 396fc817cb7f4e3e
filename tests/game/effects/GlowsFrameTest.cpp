// One frame of glows and exhaust drawn headless from the generated data set:
// an artifact between its coronas, an energy pull, a sun glow, a galaxy
// glint, an engine flame and an exhaust stream; read back, saved as a PNG for
// review, and checked where each of them stands.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "fx/ContextBlender.h"
#include "game/effects/ArtifactReveal.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/ExhaustEmitter.h"
#include "game/effects/ExhaustFlame.h"
#include "game/effects/GalaxyGlint.h"
#include "game/effects/SunGlow.h"
#include "platform/ProgramRandom.h"
#include "support/EffectFrameTest.h"

namespace {

class GlowsFrame : public EffectFrameTest {
protected:
    GlowsFrame() : EffectFrameTest(0xFF301808u) {}
};

}  // namespace

TEST_F(GlowsFrame, ArtifactPullSunGlintFlameAndExhaustFromTheDataSet) {
    for (const wchar_t* name : {L"artifacts", L"energyPull5", L"flareBig", L"sun", L"glint", L"exhaustSpaceship",
                                L"particleExhaust", L"airBubble"})
        loadPicture(name);
    loadPicture(L"godcorona1", 6);
    loadPicture(L"godcorona2", 6);

    seedProgramRandom(4610);
    ContextBlender blender;
    blender.clearColor = background;
    auto* reveal = new ArtifactReveal(1);
    auto* pull = new EnergyPull(0xc00000ffu, 0xc000ffffu, -250.0f, 110.0f, 0.0f, 6.0, 2.0f, 1.0, -1.0);
    auto* sun = new SunGlow(0xffffffffu, L"godcorona2:0", 0x800080ffu, 250.0f, 110.0f, 0.0f, 1.5f, 2.0f);
    for (OqaBase* e : std::initializer_list<OqaBase*>{reveal, pull, sun}) blender.appendChild(e);
    ExhaustFlame flame;
    flame.setColours(0xff000080u, 0xff0040ffu);
    flame.setExhaust(64.0f, 1.0f);
    flame.position = Vector(-250.0f, -150.0f, 0.0f);
    flame.rotation.z = HALF_PI;  // the ship faces up: the flame points down
    flame.updateVisuals();
    ExhaustEmitter stream(20);
    stream.position = Vector(250.0f, -120.0f, 0.0f);
    stream.angle = -HALF_PI;
    stream.width = 16.0f;
    stream.speed = 256.0f;
    stream.colour = 0xff0040ffu;

    // Three seconds: the artifact has grown, the pull is bright, the glint half way.
    const double dt = 1.0 / 60;
    for (int i = 0; i < 180; ++i) {
        const double time = i * dt;
        blender.tickContents(time, dt);
        flame.tick(time, dt);
        stream.tick(time, dt);
        // A glint half a second old at the frame.
        if (i == 150) blender.appendChild(new GalaxyGlint(0.0f, 150.0f, 0.0f));
    }
    blender.pCamera->tick(0, 0);
    const GraphicsScene::Snapshot shot = drawFrame(
        [&] {
            blender.render();
            flame.render();
            stream.render();
        },
        "game-glows-frame.png");

    EXPECT_GT(litPixels(shot, -60, -180, 60, -60), 300) << "artifact and coronas";
    EXPECT_GT(litPixels(shot, -320, 40, -180, 180), 100) << "energy pull";
    EXPECT_GT(litPixels(shot, 180, 40, 320, 180), 300) << "sun glow";
    EXPECT_GT(litPixels(shot, -30, 120, 30, 180), 10) << "glint";
    EXPECT_GT(litPixels(shot, -270, -230, -230, -150), 20) << "engine flame";
    EXPECT_GT(litPixels(shot, 230, -240, 270, -110), 20) << "exhaust stream";
    EXPECT_TRUE(sameColour(shot.pixelAt(-395, 235), background, 4)) << "top-left corner";
    EXPECT_TRUE(sameColour(shot.pixelAt(395, -235), background, 4)) << "bottom-right corner";
}
