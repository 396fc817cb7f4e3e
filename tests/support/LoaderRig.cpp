/*
 * Puts a time keeper on a simulated clock, a resource index and a language table on the scene's
 * engine, then lets a test step the application frame by frame. The clock functions and the
 * current time are static, so two rigs alive at once would share them. start() must come before
 * frame(), which uses the application object it sets.
 */
#include "support/LoaderRig.h"

#include "app/Loader.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TimeKeeper.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "menu/ContextManager.h"

double LoaderRig::now = 0;
double LoaderRig::advancePerRead = 0;

namespace {
// While the time keeper measures its resolution, every read moves the clock.
bool bMeasuring = false;
// The clock moves before it is returned: at 100.0 with advancePerRead 0.5, the first read gives
// 100.5.
double rigClock() {
    LoaderRig::now += bMeasuring ? 0.000001 : LoaderRig::advancePerRead;
    return LoaderRig::now;
}
// Sleeping takes no real time; it only moves the simulated clock, 20 ms adding 0.02.
void rigSleep(int ms) { LoaderRig::now += ms / 1000.0; }
TimeKeeper::Clock rigSavedClock;
TimeKeeper::Sleep rigSavedSleep;
}  // namespace

ContextManager* RigGlobal::createContextManager() { return new ContextManager(); }

LoaderRig::LoaderRig(const Languages& languages) : LoaderRig(languages, GraphicsScene::WINDOW_800x480) {}

LoaderRig::LoaderRig(const Languages& languages, const char* configText) : scene(configText) {
    Oqa& e = engine();
    // The data archives of the application folder.
    scene.files.bBypassWad = false;
    e.bEnableDelayedLoad = false;
    // These hooks belong to the class and would outlast the rig, so the destructor puts the saved
    // ones back.
    rigSavedClock = TimeKeeper::clock;
    rigSavedSleep = TimeKeeper::sleep;
    TimeKeeper::clock = rigClock;
    TimeKeeper::sleep = rigSleep;
    now = 100.0;
    advancePerRead = 0.0;
    // advancePerRead is 0 here, so without the flag the clock would stand still throughout the
    // TimeKeeper constructor.
    bMeasuring = true;
    timeKeeper.reset(new TimeKeeper());
    bMeasuring = false;
    e.pTimeKeeper = timeKeeper.get();
    resources.reset(new ResourceManager());
    e.pResourceManager = resources.get();
    e.singleLanguage = languages.singleLanguage;
    e.defaultLanguage = languages.defaultLanguage;
    e.languageMask = languages.languageMask;
    language.reset(new Language());
    e.pLanguage = language.get();
}

LoaderRig::~LoaderRig() {
    // The application goes first, while the services it was started with are still installed.
    delete GLOBAL;
    GLOBAL = nullptr;
    Oqa& e = engine();
    e.pLanguage = nullptr;
    language.reset();
    e.pResourceManager = nullptr;
    resources.reset();
    e.pTimeKeeper = nullptr;
    timeKeeper.reset();
    TimeKeeper::clock = rigSavedClock;
    TimeKeeper::sleep = rigSavedSleep;
}

void LoaderRig::start(RigGlobal* application) {
    global = application ? application : new RigGlobal();
    GLOBAL = global;
    global->initPreLoader();
}

void LoaderRig::frame() {
    Context* root = global->getRootContext();
    root->tickContext(0, 0);
    scene.beginFrame();
    root->renderContext();
}

Loader* LoaderRig::loader() const {
    if (!global || !global->pContextManager) return nullptr;
    for (BasicLink* link = global->pContextManager->firstChild; link; link = link->next)
        if (Loader* l = dynamic_cast<Loader*>(link)) return l->bCloseRequested ? nullptr : l;
    return nullptr;
}

void LoaderRig::loadAll(int maxFrames) {
    // loader() is asked again before each frame, so no frame runs once the loader has requested
    // its close.
    for (int i = 0; i < maxFrames && loader(); ++i) frame();
}
