#include "app/Global.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/gfx/Context.h"

Global* GLOBAL = nullptr;
bool bRestartRequested = false;

Global::ScreenStackHooks Global::screenStackHooks = {nullptr, nullptr};

OQA_IMPLEMENT_CLASS(Global, OQA_ROOT(Global), OQA_NO_FACTORY)

Global::Global() {}

Global::~Global() {}

void Global::initPreLoader() {
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    m->buildClassArray();
    OQA_ASSERT(!m->bBadClasses);
    pContextManager = createContextManager();
}

void Global::saveUserData() {
    if (OQA && !OQA->bShuttingDown) OQA->saveSettings();
}

Context* Global::getRootContext() const {
    if (!pContextManager) return nullptr;
    OQA_ASSERT(screenStackHooks.asContext);
    return screenStackHooks.asContext(pContextManager);
}

bool Global::haveMenusEnded() const {
    if (!pContextManager) return false;
    OQA_ASSERT(screenStackHooks.menusEnded);
    return screenStackHooks.menusEnded(pContextManager);
}
