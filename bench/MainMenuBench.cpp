// The main menu in a real OpenGL window (SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise, so Mesa's software rasteriser is in the
// numbers), with the data set's pictures and fonts, over the menu background
// and with the mouse on "Save the World": one frame is the tick of the
// screen (the background's starfield, the title logo, the items' hover
// tests, the key navigation's checks) and its drawing. Counters: the draws
// (renderables drawn, one quad each) and the vertices of one frame.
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
#include "menu/ContextMain.h"
#include "menu/ContextMenuBackground.h"
#include "menu/ContextMenuLayer.h"
#include "support/DataSetResources.h"

namespace {

// An application object that only holds the fonts, resources and the menus' shared contexts.
class MainMenuBenchGlobal : public Global {
public:
    MainMenuBenchGlobal() { GLOBAL = this; }
    ~MainMenuBenchGlobal() override { GLOBAL = nullptr; }
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

class MainMenuScene : public BenchWindow {
public:
    FileManager files;
    std::unique_ptr<OqaInput> input;
    std::unique_ptr<ResourceManager> resources;
    std::unique_ptr<Language> language;
    std::unique_ptr<MainMenuBenchGlobal> global;
    std::unique_ptr<ContextMain> menu;

    MainMenuScene() {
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
        language = std::make_unique<Language>();
        engine.pLanguage = language.get();
        language->setLanguage(0);
        global = std::make_unique<MainMenuBenchGlobal>();
        global->rootContainer = new OqaBase();
        loadDataSetResources();
        global->menuBackground = new ContextMenuBackground();
        global->menuLayer = new ContextMenuLayer();

        // Not activated: that would save the user data.
        menu = std::make_unique<ContextMain>();
        // Two seconds in: the logo's discs at their full size, the hover faded in.
        for (int i = 0; i < 40; ++i) advance(0.05);
    }

    ~MainMenuScene() {
        menu.reset();
        if (global) {
            delete global->menuBackground;
            global->menuBackground = nullptr;
            delete global->menuLayer;
            global->menuLayer = nullptr;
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
    MainMenuScene(const MainMenuScene&) = delete;
    MainMenuScene& operator=(const MainMenuScene&) = delete;

    bool ready() const { return menu != nullptr; }
    // The mouse on "Save the World", world (0, -50).
    void advance(double seconds) {
        input->pointer = Vector(400.0f, 190.0f, 0.0f);
        input->pointerMotion = Vector();
        ++engine.frameCount;
        engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
        engine.frameLimiter.frameTime += seconds;
        menu->tickContext(0.0, 0.0);
    }
    // Drawn and finished, so the time includes the rasteriser's work.
    void render() {
        engine.renderablesConsidered = engine.renderablesDrawn = engine.vertices = 0;
        graphics->setInitialFrameRenderState();
        graphics->clearDevice(0xFF000000u);
        menu->renderContext();
        glFinish();
    }
};

// One frame at 60 frames a second: the tick, then the drawing.
void BM_MainMenuFrame(benchmark::State& state) {
    MainMenuScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) {
        scene.advance(1.0 / 60.0);
        scene.render();
    }
    state.counters["draws"] = scene.engine.renderablesDrawn;
    state.counters["vertices"] = scene.engine.vertices;
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

// The tick alone.
void BM_MainMenuTick(benchmark::State& state) {
    MainMenuScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) scene.advance(1.0 / 60.0);
}
BENCHMARK(BM_MainMenuTick)->Unit(benchmark::kMicrosecond);

}  // namespace
