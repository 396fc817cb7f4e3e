/*
 * Sets up what a menu screen needs to run outside the game, then ticks and draws that screen one
 * frame at a time. The constructor hangs each service on the engine as soon as it exists, because
 * later steps build on earlier ones. Without a window it stops after the file manager, so the
 * other services stay null. The derived scene supplies the screen, which must exist before
 * advance() or render() is called.
 */
#include "MenuBenchScene.h"

#include <GL/gl.h>

#include "engine/gfx/Context.h"
#include "engine/gfx/OqaGraphics.h"
#include "menu/ContextMenuBackground.h"
#include "menu/ContextMenuLayer.h"
#include "support/DataSetResources.h"

MenuBenchScene::MenuBenchScene() {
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
    global = std::make_unique<BenchGlobal>();
    global->rootContainer = new OqaBase();
    loadDataSetResources();
    global->menuBackground = new ContextMenuBackground();
    global->menuLayer = new ContextMenuLayer();
}

MenuBenchScene::~MenuBenchScene() {
    // Null when there was no window. The menu contexts go while the language and resources still
    // exist, and each engine pointer is cleared before its service is freed.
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

void MenuBenchScene::advance(double seconds) {
    ++engine.frameCount;
    // Saved before the clock moves, so the two times differ by exactly the given seconds.
    engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
    engine.frameLimiter.frameTime += seconds;
    screen()->tickContext(0.0, 0.0);
}

void MenuBenchScene::render() {
    // Zeroed per call, so afterwards the counters describe one frame.
    engine.renderablesConsidered = engine.renderablesDrawn = engine.vertices = 0;
    graphics->setInitialFrameRenderState();
    graphics->clearDevice(0xFF000000u);
    screen()->renderContext();
    glFinish();
}
