// The cave hazards' shapes rebuilt at high detail: a cave plant's stem, head
// and ten leaves on a 600-unit stem, and a tentacle's lattice shaped and laid
// along a 1,024-unit path. Each reports the heap allocations of its timed
// loop ("allocs"). Bound: each under 0.5 ms.
//
// Measured (Release, two pinned cores, the machine busy with a test run): the
// plant about 16 us wall (7 us CPU) with its 10 leaves made anew, 10
// allocations a rebuild; the tentacle about 5 us, allocation-free once warm.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "MenuBenchScene.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Quad.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorTentacle.h"
#include "game/paths/MeshSkin.h"
#include "support/EditorPathKnots.h"

namespace {

// That many 256-unit steps along x.
void buildHazardBenchPath(EditorBezierPath* path, int steps) {
    std::vector<std::pair<Vector, Vector>> knots;
    for (int k = 0; k <= steps; ++k) knots.emplace_back(Vector(256.0f * float(k), 0.0f, 0.0f), Vector(80.0f, 0.0f, 0.0f));
    shapeEditorPath(path, knots);
}

void BM_HazardPlantRebuildTenLeaves(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    MenuBenchScene::BenchGlobal global;
    global.config.detailLevel = 1;
    Quad stem;
    stem.setSize(64.0f, 32.0f);
    EditorBezierPath path;
    std::vector<std::pair<Vector, Vector>> knots = {{Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 200.0f, 0.0f)},
                                                     {Vector(100.0f, 560.0f, 0.0f), Vector(100.0f, 200.0f, 0.0f)}};
    shapeEditorPath(&path, knots);
    EditorCavePlant plant;
    plant.pRefQuad = &stem;
    plant.pBezier.set(&path);
    plant.netPostReplicate();
    // A seed that grows ten leaves.
    int leaves = 0;
    for (plant.randomSeed = 0; plant.randomSeed < 65536 && leaves != 10; ++plant.randomSeed) {
        plant.rebuild();
        leaves = plant.leaves.getChildCount();
    }
    --plant.randomSeed;
    plant.rebuild();
    const long before = heapAllocations();
    for (auto _ : state) {
        plant.rebuild();
        benchmark::DoNotOptimize(plant.leaves.firstChild);
    }
    state.counters["allocs"] = double(heapAllocations() - before);
    state.counters["leaves"] = double(plant.leaves.getChildCount());
    plant.pBezier.set(nullptr);
}
BENCHMARK(BM_HazardPlantRebuildTenLeaves)->Unit(benchmark::kMicrosecond);

void BM_HazardTentacleSkin1024(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    MenuBenchScene::BenchGlobal global;
    global.config.detailLevel = 1;
    Quad picture;
    picture.setSize(128.0f, 48.0f);
    EditorBezierPath path;
    buildHazardBenchPath(&path, 4);
    MeshSkin skin;
    const long before = heapAllocations();
    for (auto _ : state) {
        EditorTentacle::buildTentacleSkin(&skin, &picture, false, false, false, path.totalLength, 1.0f);
        skin.layoutAlongEditorPath(path);
        skin.buildStripIndices();
        benchmark::DoNotOptimize(skin.knots.data());
    }
    state.counters["allocs"] = double(heapAllocations() - before);
    state.counters["length"] = double(path.totalLength);
}
BENCHMARK(BM_HazardTentacleSkin1024)->Unit(benchmark::kMicrosecond);

}  // namespace
