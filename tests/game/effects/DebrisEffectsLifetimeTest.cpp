// No effect outlives its time: one of each family every second for 10,000
// frames at 1/60 s, ticked and drawn under a camera without a device; then
// the layers empty and the engine's live objects back to where they began.
#include <gtest/gtest.h>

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
#include "game/effects/StormForeground.h"
#include "game/effects/StormSpark.h"
#include "game/effects/WaterCaustics.h"
#include "platform/ProgramRandom.h"
#include "support/EffectPictures.h"

TEST(DebrisEffectsLifetime, TenThousandFramesLeaveNothingBehind) {
    EffectPictures pictures;
    seedProgramRandom(10000);
    // Counted once the pictures exist, so their own objects belong to the baseline and only what
    // the test adds has to disappear again.
    const unsigned liveAtStart = pictures.engine.allObjectsList.getChildCount();
    {
        // The inner scope ends the view, and both layers with it, before the final count; taken
        // inside the scope, that count would still include them.
        ContextBlender view;
        OqaBase* layer = new OqaBase();
        OqaBase* foreground = new OqaBase();
        view.appendChild(layer);
        view.appendChild(foreground);
        Skin* flare = static_cast<Skin*>(pictures.resources.find(L"flareBig:0", true));
        Skin* spark = static_cast<Skin*>(pictures.resources.find(L"spark:0", true));
        unsigned most = 0;
        int frame = 0;
        // The last round of effects starts at frame 9960 (166 * 60). From frame 10000 on the loop
        // only drains the layer and stops at the first frame that finds it empty; the cap at 12000
        // keeps an effect that never ends from hanging the test.
        for (; frame < 10000 || (layer->firstChild && frame < 12000); ++frame) {
            if (frame < 10000 && frame % 60 == 0) {
                const Vector at(programRandomFraction() * 600 - 300, programRandomFraction() * 300 - 150, 0);
                layer->appendChild(new DebrisEmitter(9, 6, true, at, 0, HALF_PI, PI, 100, 300, 0.5f, 1, 1.0, 0.0));
                layer->appendChild(new DebrisEmitter(7, 6, false, at, 0, HALF_PI, THREE_HALF_PI, 100, 300, 1, 1, 1.0,
                                                     0.0));
                layer->appendChild(new CrystalDebrisEmitter(4, true, 0xff8080ffu, at, 0, HALF_PI, THREE_HALF_PI, 100,
                                                            300, 0.25f, 0.75f, 1.0, 0.0));
                // The type goes up by one each round and wraps after 8: frame 480 gives 8, frame
                // 540 gives 0 again.
                layer->appendChild(new FeatherParticle(frame / 60 % 9, at, 0, 1.0f, 50));
                layer->appendChild(new EggBreak(at, 0));
                layer->appendChild(new FadingFlash(flare, 0xff00ff80u, at.x, at.y, 0, 2.0f, 4.0));
                layer->appendChild(new StormSpark(spark, 0x80ff0000u, at.x, at.y, 0, 400, HALF_PI, 4.0));
                layer->appendChild(new FlamingDebrisEmitter(pictures.texture(L"debrisPanel"), 3, 0x80000080u, 0,
                                                            0xff0000ffu, at, 0, HALF_PI, THREE_HALF_PI, 200, 400,
                                                            0.5f, 1, 1.0, 0.125, 0xff000080u, 0x8000ffffu,
                                                            0x80000040u));
                // A scenery change empties the foreground before its overlay.
                foreground->deleteAllChildren();
                // Frame 0 puts up the caustics, frame 60 the storm, and so on in turn. Round 166
                // is even, so the caustics stay up while the layer drains.
                if (frame / 60 % 2) {
                    foreground->appendChild(new StormForeground());
                } else {
                    foreground->appendChild(new WaterCaustics());
                }
            }
            view.tickContents(frame / 60.0, 1.0 / 60);
            view.pCamera->tick(0, 0);
            view.render();
            // Sampled every frame with the baseline, the view and its layers included, which is
            // why the limit below is on the difference from liveAtStart.
            most = std::max(most, pictures.engine.allObjectsList.getChildCount());
        }
        // The loop waits for the effects layer only, so the last overlay is still up and has to be
        // removed by hand.
        foreground->deleteAllChildren();
        EXPECT_EQ(layer->getChildCount(), 0u) << "after " << frame << " frames";
        // Leaves 440 frames, about 7.3 s, after the last round at frame 9960.
        EXPECT_LT(frame, 10400) << "the last effect ends within a few seconds";
        // Only a few seconds' worth of effects live at once.
        EXPECT_LT(most - liveAtStart, 800u);
    }
    EXPECT_EQ(pictures.engine.allObjectsList.getChildCount(), liveAtStart);
}
