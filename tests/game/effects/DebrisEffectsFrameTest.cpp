// Two frames drawn headless from the generated data set, read back, saved as
// PNGs for review and checked where each effect stands: debris, crystal
// splinters, feathers, snowflakes, an egg splash and storm sparks; then
// flashes, the water caustics and flaming debris.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
#include "game/effects/CrystalDebrisEmitter.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/EggBreak.h"
#include "game/effects/FadingFlash.h"
#include "game/effects/FeatherParticle.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/StormSpark.h"
#include "game/effects/WaterCaustics.h"
#include "platform/ProgramRandom.h"
#include "support/EffectFrameTest.h"

namespace {

class DebrisEffectsFrame : public EffectFrameTest {
protected:
    DebrisEffectsFrame() : EffectFrameTest(0xFF402010u) {}

    void SetUp() override {
        EffectFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const wchar_t* name :
             {L"debrisNut", L"debrisScrew", L"debrisPanel", L"debrisGlass", L"debrisGlass2", L"debrisEggshell",
              L"debrisCrystal", L"feather", L"featherSnowflake", L"eggBreak", L"spark", L"flareBig",
              L"waterCaustics", L"smoke", L"explosion"}) {
            // The smoke puffs' picture has a file name of its own.
            const std::wstring file = std::wstring(name) == L"smoke" ? L"explosion5a" : name;
            loadPicture(name, L"gfx/" + file + L".tga");
        }
    }

    // Ticks the effects for that many 1/60 s frames, draws and saves the frame.
    GraphicsScene::Snapshot drawEffects(ContextBlender& view, int frames, const char* png) {
        for (int i = 0; i < frames; ++i) view.tickContents(i / 60.0, 1.0 / 60);
        view.pCamera->tick(0, 0);
        return drawFrame([&] { view.render(); }, png);
    }
};

}  // namespace

TEST_F(DebrisEffectsFrame, DebrisFeathersSplashAndSparks) {
    seedProgramRandom(46);
    ContextBlender view;
    view.clearColor = background;
    // Left to right: mixed debris, crystal splinters, feathers and snowflakes, a splash, sparks.
    view.appendChild(new DebrisEmitter(9, 16, false, Vector(-300, 0, 0), 0, HALF_PI, TWO_PI, 40, 80, 1.5f, 2.5f, 1.0,
                                       0.0));
    view.appendChild(new CrystalDebrisEmitter(10, false, 0xffffc080u, Vector(-150, 0, 0), 0, HALF_PI, TWO_PI, 30, 70,
                                              1.0f, 1.5f, 1.0, 0.0));
    for (int type : {0, 1, 2, 6, 8}) view.appendChild(new FeatherParticle(type, Vector(0, 60, 0), 0, type, 40));
    view.appendChild(new EggBreak(Vector(150, 0, 0), 0));
    for (int i = 0; i < 3; ++i)
        view.appendChild(new StormSpark(skin(L"spark:0"), 0xffffcda1u, 260.0f + 40.0f * i, -150.0f, 0.0f, 300.0f,
                                        HALF_PI, 1.0));
    const GraphicsScene::Snapshot shot = drawEffects(view, 15, "effects-debris-frame.png");
    EXPECT_GT(litPixels(shot, -390, -120, -210, 120), 30) << "debris";
    EXPECT_GT(litPixels(shot, -220, -100, -80, 100), 20) << "crystal splinters";
    EXPECT_GT(litPixels(shot, -80, -40, 80, 160), 30) << "feathers";
    EXPECT_GT(litPixels(shot, 120, -30, 180, 30), 20) << "egg splash";
    EXPECT_GT(litPixels(shot, 240, -160, 360, 200), 20) << "sparks";
    EXPECT_TRUE(sameColour(shot.pixelAt(-395, 235), background, 4)) << "top-left corner";
}

TEST_F(DebrisEffectsFrame, FlashesCausticsAndFlamingDebris) {
    seedProgramRandom(47);
    ContextBlender view;
    view.clearColor = background;
    // The caustics under everything, a flash on the left, flaming debris on the right.
    view.appendChild(new WaterCaustics());
    view.appendChild(new FadingFlash(skin(L"flareBig:0"), 0xff00ff80u, -250, 0, 0, 2.0f, 1.0));
    view.appendChild(new FlamingDebrisEmitter(textures[2].get(), 6, 0x80000080u, 0, 0xff0000ffu, Vector(200, -50, 0),
                                              0, HALF_PI, THREE_HALF_PI, 150, 250, 1.0f, 2.0f, 1.0, 0.125,
                                              0xff000080u, 0x8000ffffu, 0x80000040u));
    const GraphicsScene::Snapshot shot = drawEffects(view, 12, "effects-flash-overlay-frame.png");
    EXPECT_GT(litPixels(shot, -320, -70, -180, 70), 200) << "flash";
    // The flaming pieces fly out of (200, -50) trailing their smoke: fire red to
    // yellow around them, its core yellow, the grey panels inside; none of it
    // on the left half.
    const auto fire = [](uint32_t c) { return redOf(c) >= 180 && blueOf(c) <= 40; };
    const auto yellow = [](uint32_t c) { return redOf(c) >= 200 && greenOf(c) >= 140 && blueOf(c) <= 40; };
    const auto grey = [](uint32_t c) {
        return redOf(c) >= 100 && std::abs(redOf(c) - greenOf(c)) <= 40 && std::abs(greenOf(c) - blueOf(c)) <= 40;
    };
    EXPECT_GT(countPixels(shot, 40, -200, 360, 120, fire), 5000) << "fire and smoke";
    EXPECT_GT(countPixels(shot, 40, -200, 360, 120, yellow), 1000) << "the fire's core";
    EXPECT_GT(countPixels(shot, 40, -200, 360, 120, grey), 300) << "debris panels";
    EXPECT_EQ(countPixels(shot, -398, -236, 0, 236, fire), 0) << "fire on the left half";
    EXPECT_TRUE(fire(shot.pixelAt(200, -40))) << "fire at the emitter";
    // The caustics lighten the whole screen a little: corners are no longer the background.
    int changed = 0;
    for (int x = -390; x < 390; x += 30)
        if (!sameColour(shot.pixelAt(x, 230), background, 2)) ++changed;
    EXPECT_GT(changed, 5) << "caustics over the top edge";
}
