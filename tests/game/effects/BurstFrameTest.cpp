// One frame of the burst emitters drawn headless with the generated data
// set's pictures: bubbles, smoke, flames, a vent and sparks side by side,
// read back, saved as a PNG for review and checked where each stands.
#include <gtest/gtest.h>

#include <string>

#include "app/ResourceManifest.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/FlameBurstEmitter.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/effects/VentEmitter.h"
#include "platform/ProgramRandom.h"
#include "support/EffectFrameTest.h"

namespace {

class BurstFrame : public EffectFrameTest {
protected:
    BurstFrame() : EffectFrameTest(0xFF402010u) {}  // dark blue
};

}  // namespace

TEST_F(BurstFrame, BubblesSmokeFlamesVentAndSparksFromTheDataSet) {
    // The pictures under their names, anchored as the loader anchors them.
    for (const ResourceManifest::Picture& row : ResourceManifest::pictures()) {
        const std::wstring name = row.name;
        if (name != L"airBubble" && name != L"smoke" && name != L"explosion" && name != L"particleVent" &&
            name != L"sparkB")
            continue;
        Texture* texture = loadPicture(name, ResourceManifest::getFile(row), row.flags);
        for (const ResourceManifest::Anchor& anchor : row.anchors)
            for (size_t i = 0; i < texture->skins.size(); ++i)
                if (anchor.skin < 0 || size_t(anchor.skin) == i) texture->skins[i]->setOriginAlignment(anchor.anchor);
    }
    ASSERT_EQ(textures.size(), 5u);

    seedProgramRandom(4600);
    ContextBlender blender;
    blender.clearColor = background;
    Skin* spark = skin(L"sparkB:0");
    // Left to right: bubbles, smoke and fire, a flamethrower's flames, a vent, sparks.
    blender.appendChild(new AirBubbleEmitter(40, 0xffffffffu, Vector(-320, -60), 0, 10, 100, 0, TWO_PI, 1.0, 2.0, 4, 20));
    blender.appendChild(new SmokeEmitter(10, 0x80000080u, 0xff0000ffu, 0x8000ffffu, nullptr, Vector(-160, 0), 0, 10,
                                         60, 0, TWO_PI, 0.75, 1.5, 1, 2, nullptr, nullptr));
    for (int i = 0; i < 6; ++i)
        blender.appendChild(new FlameBurstEmitter(1, Vector(-50, 0), 0, 120, 140, 0, PI / 32, 1.0, 1.5, 0.75f, 1.25f));
    blender.appendChild(new VentEmitter(20, 0xff0000ffu, Vector(170, -40), 0, 50, 100, PI / 2, PI, 1.0));
    blender.appendChild(new SpriteBurstEmitter(spark, 20, Vector(320, 0), 0, 0, TWO_PI, 100, 300, 0.5f, 1, 2));

    for (int i = 0; i < 4; ++i) blender.tickContents(0.05 * (i + 1), 0.05);
    blender.pCamera->tick(0, 0);
    const GraphicsScene::Snapshot shot = drawFrame([&] { blender.render(); }, "burst-emitters-frame.png");

    EXPECT_GT(litPixels(shot, -390, -60, -250, 120), 40) << "bubbles";
    EXPECT_GT(litPixels(shot, -230, -70, -90, 70), 200) << "smoke";
    EXPECT_GT(litPixels(shot, -40, -30, 120, 30), 60) << "flames";
    EXPECT_GT(litPixels(shot, 100, -40, 240, 80), 60) << "vent";
    EXPECT_GT(litPixels(shot, 240, -120, 400, 120), 20) << "sparks";
    // Nothing reaches the corners.
    EXPECT_TRUE(sameColour(shot.pixelAt(-395, -235), background, 4)) << "bottom-left corner";
    EXPECT_TRUE(sameColour(shot.pixelAt(395, 235), background, 4)) << "top-right corner";
}
