// Loading the generated scenery levels as a peer does when its planet
// starts: the file read from the levels archive, the level built by the
// reader, its post-load hooks run and its decorations laid along their
// terrains. Pictures are stand-in quads of the manifest's names, so the
// lattices are built as with the data set's pictures but nothing is drawn.
//
// BM_SceneryLevelLoad/N (0 water, 1 cave, 2 storm, 3 earth): one load and the
// level's deletion per iteration; counter load_ms the mean load time.
// Bound: under 50 ms a level in Release.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/FileManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"
#include "platform/WideText.h"
#include "support/TestLevel.h"

namespace {

const wchar_t* const kBenchLevelFiles[] = {L"./levels/water.lev", L"./levels/cave.lev", L"./levels/storm.lev",
                                           L"./levels/earth.lev"};

void BM_SceneryLevelLoad(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    FileManager files;
    engine.pFileManager = &files;
    files.useWad(utf8ToWide(std::string(OQA_APP_DIR) + "/QV5demo.dat.levels"));
    files.bBypassWad = false;
    ResourceManager resources;
    engine.pResourceManager = &resources;
    LevelPictures pictures;
    pictures.addManifestQuads();
    const wchar_t* file = kBenchLevelFiles[state.range(0)];
    double seconds = 0.0;
    for (auto _ : state) {
        std::wstring reason;
        const auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<EditorLevel> level(LevelFile::load(file, &reason));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!level) {
            state.SkipWithError(wideToUtf8(reason).c_str());
            break;
        }
        benchmark::DoNotOptimize(level.get());
    }
    state.counters["load_ms"] = state.iterations() ? seconds * 1000.0 / static_cast<double>(state.iterations()) : 0.0;
    engine.pResourceManager = nullptr;
    engine.pFileManager = nullptr;
}

}  // namespace

BENCHMARK(BM_SceneryLevelLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
