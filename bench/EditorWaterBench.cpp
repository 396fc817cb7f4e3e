// The level editor on the data set's water level in a real OpenGL window
// (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise, so Mesa's
// software rasteriser is in the numbers), with the data set's pictures and
// fonts: the level read from the levels archive for editing, as the
// editor's console opens it, and drawn from its start. One frame is the
// level's tick and its drawing. Counters: the renderables drawn, and the
// pixels shaded and written per screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "MenuBenchScene.h"
#include "PixelCounters.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"
#include "platform/WideText.h"

namespace {

class EditorWaterScene : public MenuBenchScene {
public:
    std::unique_ptr<EditorLevel> level;
    std::string failure = "no OpenGL window";

    EditorWaterScene() {
        if (!bWindow) return;
        files.useWad(utf8ToWide(std::string(OQA_APP_DIR) + "/QV5demo.dat.levels"));
        std::wstring reason;
        // The level being edited is the editor's current one from its reading on.
        EditorLevel* read = LevelFile::load(L"./levels/water.lev", &reason, LevelFile::FOR_EDITING,
                                            [](EditorLevel* l) { EditorLevel::theLevel = l; });
        level.reset(read);
        if (!level || !level->editor) {
            failure = "the water level did not open for editing: " + wideToUtf8(reason);
            level.reset();
            EditorLevel::theLevel = nullptr;
            return;
        }
        // Two seconds in.
        for (int i = 0; i < 40; ++i) advance(0.05);
    }
    ~EditorWaterScene() {
        level.reset();
        EditorLevel::theLevel = nullptr;
    }
    EditorWaterScene(const EditorWaterScene&) = delete;
    EditorWaterScene& operator=(const EditorWaterScene&) = delete;

protected:
    Context* screen() const override { return level.get(); }
};

// One frame at 60 frames a second: the tick, then the drawing.
void BM_EditorWaterFrame(benchmark::State& state) {
    EditorWaterScene scene;
    if (!scene.ready()) return state.SkipWithError(scene.failure.c_str());
    for (auto _ : state) {
        scene.advance(1.0 / 60.0);
        scene.render();
    }
    state.counters["draws"] = scene.engine.renderablesDrawn;
    countPixelScreens(state, *scene.graphics, [&] { scene.render(); });
}
BENCHMARK(BM_EditorWaterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
