/*
 * Hands the graphics, resource list and language to the engine by address and takes each off again
 * before it dies. openStack writes through the application object, so openApplication comes first;
 * closeApplication unhooks the stack before deleting it.
 */
#include "support/MenuStage.h"

#include "engine/core/Oqa.h"
#include "menu/ContextManager.h"

WindowlessMenuEngine::WindowlessMenuEngine() {
    graphics.logicalWidth = 800;
    graphics.logicalHeight = 480;
    graphics.fovAspect = 480.0f / 800.0f;
    engine().pGraphics = &graphics;
}

WindowlessMenuEngine::~WindowlessMenuEngine() { engine().pGraphics = nullptr; }

MenuStage::MenuStage(Oqa& engine) : host(engine) { host.pResourceManager = &resources; }

MenuStage::~MenuStage() {
    closeApplication();
    menuResources.reset();
    // Without speakEnglish the engine may hold another language service, which stays in place.
    if (host.pLanguage == &language) host.pLanguage = nullptr;
    host.pResourceManager = nullptr;
}

void MenuStage::speakEnglish() {
    host.pLanguage = &language;
    language.setLanguage(0);
}

void MenuStage::addMenuPieces() { menuResources = std::make_unique<MenuResources>(resources); }

TestGlobal& MenuStage::openApplication() {
    global = std::make_unique<TestGlobal>();
    return *global;
}

ContextManager& MenuStage::openStack() {
    stack = std::make_unique<ContextManager>();
    global->pContextManager = stack.get();
    return *stack;
}

void MenuStage::closeApplication() {
    if (global) global->pContextManager = nullptr;
    stack.reset();
    global.reset();
}
