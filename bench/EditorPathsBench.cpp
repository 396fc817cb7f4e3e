// Editor paths: evaluations along a 20-segment editor path in each style,
// and a 64-column strip rebuilt from its path and settings. Each benchmark
// reports the heap allocations of its timed loop ("allocs").
#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Quad.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorBezierStrip.h"
#include "support/EditorPathKnots.h"

namespace {

// A wavy 20-segment path.
void buildEditorBenchPath(EditorBezierPath* path) {
    std::vector<std::pair<Vector, Vector>> knots;
    for (int i = 0; i <= 20; ++i)
        knots.emplace_back(Vector(float(i) * 40.0f - 400.0f, 100.0f * std::sin(float(i) * 0.7f), 0.0f),
                           Vector(20.0f, 15.0f * float(i % 3), 0.0f));
    shapeEditorPath(path, knots);
}

void BM_EditorPathEvaluate1000(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    EditorBezierPath path;
    buildEditorBenchPath(&path);
    const int style = static_cast<int>(state.range(0));
    path.style = style;
    const long before = heapAllocations();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < 1000; ++i) {
            float angle = 0.0f;
            const Vector p = path.evaluateStyle(float(i) / 999.0f * path.totalLength, &angle, false, false);
            sum += p.x + angle;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs"] = double(heapAllocations() - before);
    state.SetLabel(style == 0 ? "curve" : style == 1 ? "chords" : "mixed");
}
BENCHMARK(BM_EditorPathEvaluate1000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A 64-column swelling strip along the path, all settings handed over again.
void BM_EditorStripRebuild64(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    Quad quad;
    quad.setSize(128, 32);
    EditorBezierStrip strip;
    buildEditorBenchPath(&strip);
    strip.pRefQuad = &quad;
    strip.deformSegments = 64;
    strip.skinBulge = 0.5f;
    strip.netPostReplicate();
    strip.netPostReplicateLate();
    const long before = heapAllocations();
    for (auto _ : state) {
        strip.applySkinSettings();
        benchmark::DoNotOptimize(strip.pSkin);
    }
    state.counters["allocs"] = double(heapAllocations() - before);
}
BENCHMARK(BM_EditorStripRebuild64)->Unit(benchmark::kMicrosecond);

}  // namespace
