// No effect outlives its time: one of each family every second for 10,000
// frames at 1/60 s, ticked and drawn under a camera without a device; then
// the layers empty and the engine's live objects back to where they began.
#include <gtest/gtest.h>

#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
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
#include "game/effects/GalaxyBackdrop.h"
#include "game/effects/GalaxyGlint.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/effects/StormForeground.h"
#include "game/effects/StormSpark.h"
#include "game/effects/SunGlow.h"
#include "game/effects/VentEmitter.h"
#include "game/effects/WaterCaustics.h"
#include "platform/ProgramRandom.h"
#include "support/EffectPictures.h"

// Drives a ContextBlender frame by frame and measures leaks by comparing the engine's count of
// live objects before and after. Effects that end by themselves go into one container that the
// test never empties, so any that hangs on shows up there. Endless ones go into three other
// containers, which are cleared by hand before each refill. Each frame runs in a fixed order:
// spawn if a second has passed, tick, camera, draw, then sample the object count for its peak.
TEST(EffectsLifetime, TenThousandFramesLeaveNothingBehind) {
    EffectPictures pictures;
    seedProgramRandom(10000);
    // The baseline is taken after the pictures are built, so their objects count on both sides of
    // the last comparison and cancel out.
    const unsigned liveAtStart = pictures.engine.allObjectsList.getChildCount();
    {
        // The view lives in its own block, so it is destroyed before the final count. The test
        // never deletes the four containers itself, so they have to go with the view for that
        // count to match.
        ContextBlender view;
        // Effects that end by themselves; what lasts until its owner goes: an
        // engine's exhaust, replaced every second as ships come and go, and
        // the scenery's backdrop and overlay.
        OqaBase* layer = new OqaBase();
        OqaBase* engines = new OqaBase();
        OqaBase* backdrop = new OqaBase();
        OqaBase* foreground = new OqaBase();
        for (OqaBase* container : {backdrop, layer, engines, foreground}) view.appendChild(container);
        Skin* flare = static_cast<Skin*>(pictures.resources.find(L"flareBig:0", true));
        Skin* spark = static_cast<Skin*>(pictures.resources.find(L"spark:0", true));
        Skin* sparkB = static_cast<Skin*>(pictures.resources.find(L"sparkB:0", true));
        unsigned most = 0;
        int frame = 0;
        // Spawning stops at frame 10000, and the loop then runs on only while the layer still has
        // children. The cap of 12000 turns an effect that never ends into a failed expectation
        // instead of an endless loop.
        for (; frame < 10000 || (layer->firstChild && frame < 12000); ++frame) {
            if (frame < 10000 && frame % 60 == 0) {
                // Fractions from 0 to 1 map to x from -300 to 300 and y from -150 to 150; 0.25 for
                // both gives (-150, -75).
                const Vector at(programRandomFraction() * 600 - 300, programRandomFraction() * 300 - 150, 0);
                // Bursts.
                layer->appendChild(new AirBubbleEmitter(10, 0xffffffffu, at, 0, 10, 100, 0, TWO_PI, 0.5, 2.0, 4, 6));
                layer->appendChild(new SmokeEmitter(10, 0x80000080u, 0xff0000ffu, 0x8000ffffu, nullptr, at, 0, 10,
                                                    100, 0, TWO_PI, 0.75, 1.5, 1, 2, nullptr, nullptr));
                layer->appendChild(new FlameBurstEmitter(3, at, 0, 300, 350, 0, PI / 32, 1.0, 1.5, 0.75f, 1.25f));
                layer->appendChild(new VentEmitter(10, 0xff0000ffu, at, 0, 50, 100, HALF_PI, PI, 1.0));
                layer->appendChild(new SpriteBurstEmitter(sparkB, 10, at, 0, 0, TWO_PI, 200, 800, 0.5f, 1, 1));
                // Debris, feathers and sprites.
                layer->appendChild(new DebrisEmitter(9, 6, true, at, 0, HALF_PI, PI, 100, 300, 0.5f, 1, 1.0, 0.0));
                layer->appendChild(new DebrisEmitter(7, 6, false, at, 0, HALF_PI, THREE_HALF_PI, 100, 300, 1, 1, 1.0,
                                                     0.0));
                layer->appendChild(new CrystalDebrisEmitter(4, true, 0xff8080ffu, at, 0, HALF_PI, THREE_HALF_PI, 100,
                                                            300, 0.25f, 0.75f, 1.0, 0.0));
                // Integer division gives the second, so the first argument cycles through 0 to 8:
                // frame 540 is second 9 and starts again at 0.
                layer->appendChild(new FeatherParticle(frame / 60 % 9, at, 0, 1.0f, 50));
                layer->appendChild(new EggBreak(at, 0));
                // Glows.
                layer->appendChild(new EnergyPull(0xc00000ffu, 0xc000ffffu, at.x, at.y, 0, 6.0, 1.0f, 4.0, 0.5));
                layer->appendChild(new GalaxyGlint(at.x, at.y, 0));
                // A found artifact shows for nine seconds, one at a time.
                if (frame % 600 == 0) layer->appendChild(new ArtifactReveal(frame / 600 % 4));
                // Flashes and flaming debris.
                layer->appendChild(new FadingFlash(flare, 0xff00ff80u, at.x, at.y, 0, 2.0f, 4.0));
                layer->appendChild(new StormSpark(spark, 0x80ff0000u, at.x, at.y, 0, 400, HALF_PI, 4.0));
                layer->appendChild(new FlamingDebrisEmitter(pictures.texture(L"debrisPanel"), 3, 0x80000080u, 0,
                                                            0xff0000ffu, at, 0, HALF_PI, THREE_HALF_PI, 200, 400,
                                                            0.5f, 1, 1.0, 0.125, 0xff000080u, 0x8000ffffu,
                                                            0x80000040u));
                // Exhaust: a new ship's engine.
                engines->deleteAllChildren();
                // The flame gets its colours, exhaust and position before updateVisuals, and joins
                // the tree only then, so its first tick finds it fully set up.
                auto* flame = new ExhaustFlame();
                flame->setColours(0xff000080u, 0xff0040ffu);
                flame->setExhaust(64.0f, 1.0f);
                flame->position = at;
                flame->updateVisuals();
                engines->appendChild(flame);
                // The emitter respawns its 20 puffs for as long as it is ticked, so only the
                // deletion above removes it.
                auto* stream = new ExhaustEmitter(20);
                stream->position = at;
                engines->appendChild(stream);
                // A scenery change empties the backdrop and the foreground before their new pieces.
                backdrop->deleteAllChildren();
                foreground->deleteAllChildren();
                // Odd seconds take this pair and even seconds the other, so each change deletes
                // the opposite kind of scenery.
                if (frame / 60 % 2) {
                    backdrop->appendChild(new GalaxyBackdrop());
                    foreground->appendChild(new StormForeground());
                } else {
                    backdrop->appendChild(new SunGlow(0xffffffffu, L"godcorona2:0", 0x800080ffu, at.x, at.y, 0, 1.5f,
                                                      2.0f));
                    foreground->appendChild(new WaterCaustics());
                }
            }
            // Dividing by 60.0 keeps the fraction of a second: frame 90 is 1.5 s, where the
            // whole-number division used for spawning gives 1.
            view.tickContents(frame / 60.0, 1.0 / 60);
            view.pCamera->tick(0, 0);
            view.render();
            most = std::max(most, pictures.engine.allObjectsList.getChildCount());
        }
        engines->deleteAllChildren();
        backdrop->deleteAllChildren();
        foreground->deleteAllChildren();
        EXPECT_EQ(layer->getChildCount(), 0u) << "after " << frame << " frames";
        // The last spawn is at frame 9960, which leaves 440 frames, about 7.3 s, to finish. The
        // last artifact starts at frame 9600 and its nine seconds end near 10140.
        EXPECT_LT(frame, 10400) << "the last effect ends within a few seconds";
        // Only a few seconds' worth of effects live at once.
        EXPECT_LT(most - liveAtStart, 800u);
    }
    EXPECT_EQ(pictures.engine.allObjectsList.getChildCount(), liveAtStart);
}
