// No beam, strip or ring outlives its time: one of each every second for
// 10,000 frames at 1/60 s beside three continuous beams reshaped every frame,
// ticked and drawn under a camera without a device; then the layer empties and
// the engine's live objects are back to where they began. The continuous
// beams reshape in place: their buffers and path pieces stay the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "fx/ContextBlender.h"
#include "game/effects/BeamPictures.h"
#include "game/effects/CrazyBeamVisual.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/effects/ElectroBeam.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/LaserVisual.h"
#include "game/effects/LightningVisual.h"
#include "game/effects/PlasmaVisual.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/effects/SparkParticle.h"
#include "game/effects/StripBeam.h"
#include "game/effects/UziTracer.h"
#include "game/effects/WarningBeam.h"
#include "game/paths/BezierPath.h"
#include "platform/ProgramRandom.h"

// Runs timed effects and reshaped beams through the same tick and render path and compares counts
// of live objects before, during and after. The timed effects hang under a layer of their own,
// twelve more every 60 frames, and must leave it by themselves. The three continuous beams hang
// directly under the view, so they do not keep the layer from emptying. Addresses noted before the
// loop show whether reshaping allocated anything anew. The inner block destroys the view before
// the last count, which must equal the first.
TEST(BeamEffectsLifetime, TenThousandFramesLeaveNothingBehindAndReshapeInPlace) {
    BeamPictures pictures;
    // A fixed seed gives the same positions and angles on every run.
    seedProgramRandom(20000);
    // Taken after the pictures are loaded, so that they belong to the baseline.
    const unsigned liveAtStart = pictures.engine.allObjectsList.getChildCount();
    {
        ContextBlender view;
        OqaBase* layer = new OqaBase();
        view.appendChild(layer);
        auto* crazy = new CrazyBeamVisual();
        auto* lightning = new LightningVisual();
        auto* plasma = new PlasmaVisual();
        BeamVisual* beams[3] = {crazy, lightning, plasma};
        for (BeamVisual* beam : beams) view.appendChild(beam);
        const Vertex* buffers[3] = {crazy->pSkin->vertexBuffer.data, lightning->pSkin->vertexBuffer.data,
                                    plasma->pSkin->vertexBuffer.data};
        // The address of the first path piece; a path rebuilt instead of reshaped would show
        // another one.
        const BasicLink* firstPiece = crazy->path.segments.firstChild;
        Skin* spark = pictures.frame(L"flareBig:0");
        BezierPath strike;
        strike.addKnot(Vector(-200, 100, 0), Vector(100, -50, 0));
        strike.addKnot(Vector(200, -100, 0), Vector(100, 50, 0));
        unsigned most = 0;
        unsigned liveWithBeams = 0;
        int frame = 0;
        // New effects stop at frame 10000, and the loop then runs on until the layer is empty. The
        // cap of 12000 ends the test even if an effect never goes away.
        for (; frame < 10000 || (layer->firstChild && frame < 12000); ++frame) {
            // True on frames 0, 60 and so on up to 9960, which makes 167 rounds and 2004 effects.
            if (frame < 10000 && frame % 60 == 0) {
                const Vector at(programRandomFraction() * 600 - 300, programRandomFraction() * 300 - 150, 0);
                // The first argument cycles through 0 to 3 from one round to the next; at frame
                // 300 it is 5 % 4 = 1.
                layer->appendChild(new LaserVisual(frame / 60 % 4, at, 300, programRandomFraction() * TWO_PI));
                layer->appendChild(new UziTracer(at, Vector(at.x + 200, at.y + 50, 0)));
                layer->appendChild(new ElectroBeam(strike));
                layer->appendChild(new WarningBeam(strike));
                layer->appendChild(new SparkParticle(spark, frame / 60 % 2 == 0, at, 0, HALF_PI, 200, 1, 2.0, 0.0));
                layer->appendChild(new DangerZoneStrip(at, 0, 200));
                layer->appendChild(new SafeZoneStrip(at, 0, 10));
                auto* warning = new StripBeam(*pictures.frame(L"warningBeam:0"), -0.25f);
                warning->setLength(480);
                warning->delay = 0.5;
                warning->lifetime = 1.5;
                layer->appendChild(warning);
                // The four rings differ in size argument (100, 400, 700, 1000) and in their last
                // argument (0.25 to 1.75). The third is eased, and the fourth is both eased and
                // reversed.
                for (int k = 0; k < 4; ++k) {
                    auto* ring = new ExpandingRing(*pictures.frame(L"ringC:0"), 6, 0xffffffffu, at, 0,
                                                   100.0f + 300.0f * static_cast<float>(k), 0.5, 0.25 + 0.5 * k);
                    ring->bReverse = k == 3;
                    ring->bEaseOut = k >= 2;
                    layer->appendChild(ring);
                }
            }
            // The outlets reshape their beams every frame and hide them at times.
            const float length = 100.0f + 400.0f * static_cast<float>(frame % 97) / 97.0f;
            for (BeamVisual* beam : beams) {
                // Hidden for the last 20 of every 300 frames, yet still reshaped below, so both
                // states are covered.
                beam->bHidden = frame % 300 >= 280;
                // The length runs from 100 to just under 500 over 97 frames, while the flag flips
                // on every frame.
                beam->setLength(length, std::sin(static_cast<float>(frame) * 0.1f), frame % 2 == 0);
            }
            view.tickContents(frame / 60.0, 1.0 / 60);
            view.pCamera->tick(0, 0);
            view.render();
            // Sampled every frame to catch the peak, which the count at the end would not show.
            most = std::max(most, pictures.engine.allObjectsList.getChildCount());
            if (frame == 0) liveWithBeams = pictures.engine.allObjectsList.getChildCount();
        }
        EXPECT_EQ(layer->getChildCount(), 0u) << "after " << frame << " frames";
        // The last round starts at frame 9960, so its effects have 440 frames, a little over seven
        // seconds, to end.
        EXPECT_LT(frame, 10400) << "the last effect ends within a few seconds";
        // Bounds the peak: 2004 effects are made in all, so ones that piled up would go past 800.
        EXPECT_LT(most - liveAtStart, 800u);
        // Reshaping made nothing new.
        EXPECT_EQ(crazy->pSkin->vertexBuffer.data, buffers[0]);
        EXPECT_EQ(lightning->pSkin->vertexBuffer.data, buffers[1]);
        EXPECT_EQ(plasma->pSkin->vertexBuffer.data, buffers[2]);
        EXPECT_EQ(crazy->path.segments.firstChild, firstPiece);
        EXPECT_EQ(crazy->path.getSegmentCount(), 2);
        // Shows that the counter does register new objects; without that, the equality at the end
        // would prove nothing.
        EXPECT_GT(liveWithBeams, liveAtStart);
    }
    // Checked outside the block, once the view and all that hung under it are gone.
    EXPECT_EQ(pictures.engine.allObjectsList.getChildCount(), liveAtStart);
}
