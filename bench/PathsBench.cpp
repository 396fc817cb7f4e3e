// Paths and lattices: evaluations along a 20-segment path, animated mesh
// lattices restored, waved and rebuilt every frame, and formation grids laid
// out afresh every frame. Each benchmark
// reports the heap allocations of its timed loop ("allocs"), which must be 0.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Oqa.h"
#include "game/paths/BezierPath.h"
#include "game/enemies/HelperGrid.h"
#include "game/paths/MeshSkin.h"

namespace {

// A wavy 20-segment path.
void buildPath(BezierPath& path) {
    for (int i = 0; i <= 20; ++i)
        path.addKnot({float(i) * 40.0f - 400.0f, 100.0f * std::sin(float(i) * 0.7f)}, {20.0f, 15.0f * float(i % 3)});
}

void BM_PathEvaluate1000(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    BezierPath path;
    buildPath(path);
    const int style = static_cast<int>(state.range(0));
    path.style = style;
    const long before = heapAllocations();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < 1000; ++i) {
            float heading = 0.0f;
            const Vector p = path.evaluateStyleFraction(float(i) / 999.0f, &heading, false, false);
            sum += p.x + heading;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs"] = double(heapAllocations() - before);
    state.SetLabel(style == 0 ? "cubic" : style == 1 ? "linear" : "mixed");
}
BENCHMARK(BM_PathEvaluate1000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// 100 lattices of 16 x 4: unfreeze, wave and ripple, strip build, per frame.
void BM_Animate100Lattices16x4(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    std::vector<std::unique_ptr<MeshSkin>> meshes;
    for (int i = 0; i < 100; ++i) {
        meshes.push_back(std::make_unique<MeshSkin>());
        MeshSkin& m = *meshes.back();
        m.init(16, 4);
        m.setSize(300, 60);
        m.layoutRectangle(-1, -1);
        m.freezeGrid();
    }
    float phase = 0.0f;
    const long before = heapAllocations();
    for (auto _ : state) {
        phase += 0.016f;
        for (auto& m : meshes) {
            m->unfreezeGrid();
            m->applyWave(phase, 15, 6.2831855f, 1.5707964f, {1, 0.5f}, {0, 0}, {1, 0.5f}, {0, 0});
            m->applyRadialWave(1, {0, 0}, 0, phase, 5, 30, -1);
            m->buildStripIndices();
        }
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = double(heapAllocations() - before);
}
BENCHMARK(BM_Animate100Lattices16x4)->Unit(benchmark::kMicrosecond);

// 20 formation grids of 10 x 10 with wave and ripple, rebuilt every frame.
void BM_Rebuild20Grids10x10(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    std::vector<std::unique_ptr<HelperGrid>> grids;
    for (int i = 0; i < 20; ++i) {
        grids.push_back(std::make_unique<HelperGrid>());
        HelperGrid& g = *grids.back();
        g.local_setGridSize(nullptr, 10, 10, 300, 200);
        g.local_setWaveEffect(3.1415927, 0, 20, 0.785f, 0.785f, {1, 1}, {1, 1}, {1, 1}, {1, 1});
        g.local_setRadialWaveEffect(3.1415927, {0, 0, 0}, float(i), 10, 100, -1, true);
        g.local_rebuild();
    }
    const long before = heapAllocations();
    for (auto _ : state) {
        for (auto& g : grids) {
            g->postEffectWaveLocal_phase += 0.05f;
            g->postEffectRippleLocal_phase += 0.05f;
            g->local_rebuild();
        }
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = double(heapAllocations() - before);
}
BENCHMARK(BM_Rebuild20Grids10x10)->Unit(benchmark::kMicrosecond);

}  // namespace
