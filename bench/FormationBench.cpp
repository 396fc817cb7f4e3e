// Formations: the glue command's knot walk for spawn indices 0 to 499 on an
// 11 x 4 grid in each pattern (the walk is repeated from the first knot for
// every index), and an editor grid's 10 x 10 preview rebuilt with its wave
// and ripple, as each frame of an animated preview does. Bounds in Release:
// the 500 walks under 5 ms, one rebuild under 0.2 ms. Each benchmark
// reports the heap allocations of its timed loop ("allocs").
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "engine/core/Oqa.h"
#include "game/level/EditorHelperGrid.h"
#include "game/level/EditorNavGlueToGrid.h"

namespace {

void BM_GlueKnotWalk500(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    EditorHelperGrid grid;
    grid.knotsX = 11;
    grid.knotsY = 4;
    EditorNavGlueToGrid command;
    command.pGrid.set(&grid);
    command.spawnPattern = static_cast<int32_t>(state.range(0));
    const long before = heapAllocations();
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t s = 0; s < 500; ++s) {
            int32_t index = s;
            const EditorNavGlueToGrid::Knot knot = command.knotForIndex(&index);
            sum += knot.x + knot.y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs"] = double(heapAllocations() - before);
    state.SetLabel(command.spawnPattern == 0 ? "wrap" : command.spawnPattern == 1 ? "bounce" : "spiral");
}
BENCHMARK(BM_GlueKnotWalk500)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_EditorGridPreviewRebuild10x10(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    EditorHelperGrid grid;
    grid.knotsX = 10;
    grid.knotsY = 10;
    grid.postEffectWaveLocal_bEnable = true;
    grid.postEffectRippleLocal_bEnable = true;
    grid.postEffectRippleLocal_decayDistance = 200.0f;
    grid.rebuildPreview();
    const long before = heapAllocations();
    float phase = 0.0f;
    for (auto _ : state) {
        // A new phase each time, as the animated preview's ticks give.
        phase += 0.01f;
        grid.previewWavePhase = phase;
        grid.previewRipplePhase = -phase;
        grid.rebuildPreview();
        benchmark::DoNotOptimize(grid.preview->knots.data());
    }
    state.counters["allocs"] = double(heapAllocations() - before);
}
BENCHMARK(BM_EditorGridPreviewRebuild10x10)->Unit(benchmark::kMicrosecond);

}  // namespace
