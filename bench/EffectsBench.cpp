// Effects at high detail in a real OpenGL window (SDL's offscreen driver
// unless SDL_VIDEODRIVER says otherwise, so Mesa's software rasteriser is in
// the numbers), with the data set's pictures:
// - 40 explosions at once, each a smoke emitter of 10 units, 10 debris
//   pieces, 5 flaming pieces, 10 sparks and 5 feathers, over 4 ship flames
//   and 3 exhaust emitters, ticked and drawn at 60 frames a second until the
//   last explosion is gone. One iteration is the whole run; counters, in
//   microseconds: the burst frame (the explosions made, ticked and drawn),
//   the mean and worst frame (tick and draw) and the mean tick and draw
//   alone; the frames, the most sprites one frame drew, and the heap
//   allocations per frame after the burst in the tick (the flaming pieces'
//   smoke puffs are new objects) and in the drawing (the OpenGL driver's).
// - The engine flames and exhaust emitters alone, one frame an iteration:
//   their pools allocate nothing once made ("tick_allocs", the heap
//   allocations of all iterations' ticks, must be 0; only under water would a
//   flame let out bubbles); nor does their drawing ("draw_allocs").
// - Three continuous beams (crazy beam, lightning, plasma) reshaped every
//   frame as their outlets do (a new length, bend and hit), two zone strips
//   and four shock rings, one frame an iteration: "reshape_allocs", the heap
//   allocations of all iterations' ticks and reshaping, must be 0; the strips
//   and rings are made anew when they are gone (outside the timing and the
//   counts, "sets" times); "draw_allocs" as above.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "AllocationCounter.h"
#include "MenuBenchScene.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
#include "game/effects/CrazyBeamVisual.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/ExhaustEmitter.h"
#include "game/effects/ExhaustFlame.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FeatherParticle.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/LightningVisual.h"
#include "game/effects/PlasmaVisual.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "platform/ProgramRandom.h"

namespace {

constexpr double EFFECTS_FRAME = 1.0 / 60.0;

class EffectsBenchScene : public MenuBenchScene {
public:
    std::unique_ptr<ContextBlender> view;
    // The explosions; the engines sit beside them in the view.
    OqaBase* explosions = nullptr;
    double time = 0.0;

    EffectsBenchScene() {
        if (!bWindow) return;
        global->config.detailLevel = 1;
        seedProgramRandom(4640);
        view = std::make_unique<ContextBlender>();
        view->clearColor = 0xFF000000u;
        OqaBase* engines = new OqaBase();
        explosions = new OqaBase();
        view->appendChild(engines);
        view->appendChild(explosions);
        // Four ships along the bottom, their flames pointing down.
        for (int i = 0; i < 4; ++i) {
            auto* flame = new ExhaustFlame();
            flame->setColours(0xff000080u, 0xff0040ffu);
            flame->setExhaust(64.0f, 1.0f);
            flame->position = Vector(-300.0f + 200.0f * float(i), -160.0f, 0.0f);
            flame->rotation.z = HALF_PI;
            flame->updateVisuals();
            engines->appendChild(flame);
        }
        // Three attachments' exhaust streams across the top.
        for (int i = 0; i < 3; ++i) {
            auto* stream = new ExhaustEmitter(20);
            stream->position = Vector(-250.0f + 250.0f * float(i), 150.0f, 0.0f);
            stream->angle = -HALF_PI;
            stream->width = 16.0f;
            stream->speed = 256.0f;
            stream->colour = 0xff0040ffu;
            engines->appendChild(stream);
        }
        // A second in: every pool is running and the driver has seen every
        // kind of draw.
        for (int i = 0; i < 60; ++i) {
            tick();
            render();
        }
    }
    ~EffectsBenchScene() { view.reset(); }
    EffectsBenchScene(const EffectsBenchScene&) = delete;
    EffectsBenchScene& operator=(const EffectsBenchScene&) = delete;

    // 40 explosions on an 8 x 5 grid over the screen, as the ship's explosion
    // makes them at high detail, with feathers besides.
    void explode() {
        Texture* panel = static_cast<Texture*>(resources->find(L"debrisPanel", true));
        Skin* spark = static_cast<Skin*>(resources->find(L"sparkB:0", true));
        for (int i = 0; i < 40; ++i) {
            const Vector at(-315.0f + 90.0f * float(i % 8), -120.0f + 60.0f * float(i / 8), 0.0f);
            explosions->appendChild(new SmokeEmitter(10, 0x80000080u, 0xff0000ffu, 0x8000ffffu, nullptr, at, 0.0f,
                                                     10, 100, 0.0f, TWO_PI, 0.75, 1.5, 1.0f, 2.0f, nullptr, nullptr));
            explosions->appendChild(new DebrisEmitter(7, 10, false, at, 0.0f, HALF_PI, THREE_HALF_PI, 100, 300, 1.0f,
                                                      1.0f, 1.0, 0.0));
            explosions->appendChild(new FlamingDebrisEmitter(panel, 5, 0x80000080u, 0u, 0xff0000ffu, at, 0.0f,
                                                             HALF_PI, THREE_HALF_PI, 200, 400, 0.5f, 1.0f, 1.0, 0.125,
                                                             0xff000080u, 0x8000ffffu, 0x80000040u));
            explosions->appendChild(new SpriteBurstEmitter(spark, 10, at, 0.0f, 0.0f, TWO_PI, 200, 800, 0.5f, 1.0f,
                                                           1.0f));
            for (int f = 0; f < 5; ++f)
                explosions->appendChild(new FeatherParticle(3 + f % 3, at, 0.0f, TWO_PI * float(f) / 5.0f, 60.0f));
        }
    }

    void tick() {
        time += EFFECTS_FRAME;
        view->tickContents(time, EFFECTS_FRAME);
        view->pCamera->tick(0, 0);
    }

protected:
    Context* screen() const override { return view.get(); }
};

using EffectsClock = std::chrono::steady_clock;

double microsecondsSince(EffectsClock::time_point start) {
    return std::chrono::duration<double, std::micro>(EffectsClock::now() - start).count();
}

void BM_FortyExplosionsOverEngines(benchmark::State& state) {
    EffectsBenchScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    double burst = 0.0, mean = 0.0, worst = 0.0, meanTick = 0.0, meanDraw = 0.0, frames = 0.0;
    double tickAllocs = 0.0, drawAllocs = 0.0, mostDraws = 0.0;
    for (auto _ : state) {
        // The burst frame: the explosions made, ticked and drawn.
        EffectsClock::time_point start = EffectsClock::now();
        scene.explode();
        scene.tick();
        scene.render();
        burst += microsecondsSince(start);

        // The rest until the last explosion is gone.
        double total = 0.0, ticks = 0.0, draws = 0.0, slowest = 0.0;
        long ticking = 0, drawing = 0;
        int n = 0;
        while (scene.explosions->firstChild) {
            const long before = heapAllocations();
            start = EffectsClock::now();
            scene.tick();
            const double ticked = microsecondsSince(start);
            const long afterTick = heapAllocations();
            scene.render();
            ticking += afterTick - before;
            drawing += heapAllocations() - afterTick;
            const double frame = microsecondsSince(start);
            ticks += ticked;
            draws += frame - ticked;
            total += frame;
            slowest = std::max(slowest, frame);
            mostDraws = std::max(mostDraws, double(scene.engine.renderablesDrawn));
            ++n;
        }
        tickAllocs += n ? double(ticking) / n : 0.0;
        drawAllocs += n ? double(drawing) / n : 0.0;
        mean += n ? total / n : 0.0;
        meanTick += n ? ticks / n : 0.0;
        meanDraw += n ? draws / n : 0.0;
        worst += slowest;
        frames += n;
    }
    const auto average = [](double sum) { return benchmark::Counter(sum, benchmark::Counter::kAvgIterations); };
    state.counters["burst_us"] = average(burst);
    state.counters["mean_us"] = average(mean);
    state.counters["worst_us"] = average(worst);
    state.counters["tick_us"] = average(meanTick);
    state.counters["draw_us"] = average(meanDraw);
    state.counters["frames"] = average(frames);
    state.counters["most_draws"] = mostDraws;
    state.counters["tick_allocs/frame"] = average(tickAllocs);
    state.counters["draw_allocs/frame"] = average(drawAllocs);
}
BENCHMARK(BM_FortyExplosionsOverEngines)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_EnginePoolsFrame(benchmark::State& state) {
    EffectsBenchScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    long ticking = 0, drawing = 0;
    for (auto _ : state) {
        const long before = heapAllocations();
        scene.tick();
        const long ticked = heapAllocations();
        scene.render();
        ticking += ticked - before;
        drawing += heapAllocations() - ticked;
    }
    state.counters["tick_allocs"] = double(ticking);
    state.counters["draw_allocs"] = double(drawing);
}
BENCHMARK(BM_EnginePoolsFrame)->Unit(benchmark::kMicrosecond);

// Three beams across the top half, shaped every frame; the zone strips and
// shock rings below them, made anew each time the last of them is gone.
class BeamMarkersBenchScene : public MenuBenchScene {
public:
    std::unique_ptr<ContextBlender> view;
    BeamVisual* beams[3] = {};
    // The strips and rings.
    OqaBase* markers = nullptr;
    double time = 0.0;
    long frame = 0;

    BeamMarkersBenchScene() {
        if (!bWindow) return;
        global->config.detailLevel = 1;
        seedProgramRandom(5151);
        view = std::make_unique<ContextBlender>();
        view->clearColor = 0xFF000000u;
        beams[0] = new CrazyBeamVisual();
        beams[1] = new LightningVisual();
        beams[2] = new PlasmaVisual();
        for (int i = 0; i < 3; ++i) {
            beams[i]->position = Vector(-380.0f, 200.0f - 60.0f * float(i), 0.0f);
            view->appendChild(beams[i]);
        }
        markers = new OqaBase();
        view->appendChild(markers);
        mark();
        // A second in: the driver has seen every kind of draw.
        for (int i = 0; i < 60; ++i) {
            tick();
            render();
        }
    }
    ~BeamMarkersBenchScene() { view.reset(); }
    BeamMarkersBenchScene(const BeamMarkersBenchScene&) = delete;
    BeamMarkersBenchScene& operator=(const BeamMarkersBenchScene&) = delete;

    // A danger and a safe zone, and four shock rings of three seconds: plain,
    // eased, reversed, and both.
    void mark() {
        markers->appendChild(new DangerZoneStrip(Vector(-200.0f, -80.0f), 0.0f, 120.0f));
        markers->appendChild(new SafeZoneStrip(Vector(200.0f, -80.0f), 0.0f, 100.0f));
        const wchar_t* names[4] = {L"ringC:0", L"ringB:0", L"ringD:0", L"ringC:0"};
        for (int k = 0; k < 4; ++k) {
            const Quad* source = static_cast<Quad*>(resources->find(names[k], true));
            auto* ring = new ExpandingRing(*source, 6, 0xffffffffu, Vector(-300.0f + 200.0f * float(k), -120.0f), 0.0f,
                                           200.0f, 0.5, 1.0 / 3.0);
            ring->bEaseOut = k % 2 == 1;
            ring->bReverse = k >= 2;
            markers->appendChild(ring);
        }
    }

    // The effects ticked, then the beams shaped as their outlets shape them:
    // a length that breathes, a bend that swings, the plasma hitting half
    // of each second.
    void tick() {
        time += EFFECTS_FRAME;
        ++frame;
        view->tickContents(time, EFFECTS_FRAME);
        const float length = 600.0f + 160.0f * float(std::sin(time));
        const float bend = float(std::sin(3.0 * time));
        for (BeamVisual* beam : beams) beam->setLength(length, bend, frame % 60 < 30);
        view->pCamera->tick(0, 0);
    }

protected:
    Context* screen() const override { return view.get(); }
};

void BM_BeamsStripsRingsFrame(benchmark::State& state) {
    BeamMarkersBenchScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    long ticking = 0, drawing = 0, sets = 0;
    for (auto _ : state) {
        if (!scene.markers->firstChild) {
            state.PauseTiming();
            scene.mark();
            ++sets;
            state.ResumeTiming();
        }
        const long before = heapAllocations();
        scene.tick();
        const long ticked = heapAllocations();
        scene.render();
        ticking += ticked - before;
        drawing += heapAllocations() - ticked;
    }
    state.counters["reshape_allocs"] = double(ticking);
    state.counters["draw_allocs"] = double(drawing);
    state.counters["sets"] = double(sets);
}
BENCHMARK(BM_BeamsStripsRingsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
