// The credits screen at high detail (the whole list: 373 labels) in a real
// OpenGL window (SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise, so Mesa's software rasteriser is in the numbers), with the data
// set's fonts and the menu background beneath it. The crawl is first run
// ten seconds in, so the band the camera sees is full of lines; the frames
// measured then take no time, so every iteration ticks and draws the same
// picture. Counters: the labels alive, the draws (renderables drawn, one
// quad each) and the vertices of one frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Global.h"
#include "BenchWindow.h"
#include "engine/core/FileManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "menu/ContextCredits.h"
#include "menu/ContextCreditsRoll.h"
#include "menu/ContextMenuBackground.h"
#include "support/DataSetResources.h"

namespace {

// An application object that only holds the fonts, resources and background.
class CreditsBenchGlobal : public Global {
public:
    CreditsBenchGlobal() { GLOBAL = this; }
    ~CreditsBenchGlobal() override { GLOBAL = nullptr; }
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

class CreditsScene : public BenchWindow {
public:
    FileManager files;
    std::unique_ptr<OqaInput> input;
    std::unique_ptr<ResourceManager> resources;
    std::unique_ptr<Language> language;
    std::unique_ptr<CreditsBenchGlobal> global;
    std::unique_ptr<ContextCredits> credits;

    CreditsScene() {
        engine.pFileManager = &files;
        files.useWad(Global::getDataArchivePath());
        files.bBypassWad = false;
        if (!bWindow) return;
        graphics->bHighDetail = true;
        input.reset(new OqaInput());
        engine.pInput = input.get();
        input->inputMode = 1;
        resources = std::make_unique<ResourceManager>();
        engine.pResourceManager = resources.get();
        // English: the fonts map their glyphs through its code page.
        language = std::make_unique<Language>();
        engine.pLanguage = language.get();
        language->setLanguage(0);
        global = std::make_unique<CreditsBenchGlobal>();
        global->rootContainer = new OqaBase();
        loadDataSetResources();
        global->menuBackground = new ContextMenuBackground();

        credits = std::make_unique<ContextCredits>();
        // Ten seconds in, a tenth of a second a frame.
        for (int i = 0; i < 100; ++i) advance(0.1);
    }

    ~CreditsScene() {
        credits.reset();
        if (global) {
            delete global->menuBackground;
            global->menuBackground = nullptr;
            delete global->rootContainer;
            global->rootContainer = nullptr;
            global.reset();
        }
        engine.pLanguage = nullptr;
        language.reset();
        engine.pResourceManager = nullptr;
        resources.reset();
        engine.pInput = nullptr;
        input.reset();
        engine.pFileManager = nullptr;
    }
    CreditsScene(const CreditsScene&) = delete;
    CreditsScene& operator=(const CreditsScene&) = delete;

    bool ready() const { return credits != nullptr; }
    void advance(double seconds) {
        ++engine.frameCount;
        engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
        engine.frameLimiter.frameTime += seconds;
        credits->tickContext(0.0, 0.0);
    }
    // Drawn and finished, so the time includes the rasteriser's work.
    void render() {
        engine.renderablesConsidered = engine.renderablesDrawn = engine.vertices = 0;
        graphics->setInitialFrameRenderState();
        graphics->clearDevice(0xFF000000u);
        credits->renderContext();
        glFinish();
    }
    int liveLabels() const {
        int n = 0;
        for (BasicLink* link = credits->pCrawl->pLines->firstChild; link; link = link->next) ++n;
        return n;
    }
};

// One frame: the tick of every label, then the drawing of the visible ones.
void BM_CreditsFrameHighDetail(benchmark::State& state) {
    CreditsScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) {
        scene.advance(0.0);
        scene.render();
    }
    state.counters["labels"] = scene.liveLabels();
    state.counters["draws"] = scene.engine.renderablesDrawn;
    state.counters["vertices"] = scene.engine.vertices;
}
BENCHMARK(BM_CreditsFrameHighDetail)->Unit(benchmark::kMicrosecond);

// The tick alone: every label rises, fades by height and updates its transform.
void BM_CreditsTickHighDetail(benchmark::State& state) {
    CreditsScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) scene.advance(0.0);
    state.counters["labels"] = scene.liveLabels();
}
BENCHMARK(BM_CreditsTickHighDetail)->Unit(benchmark::kMicrosecond);

}  // namespace
