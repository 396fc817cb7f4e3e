#pragma once
// The application's start-up over a real OpenGL window with the generated
// data set: a graphics scene whose file manager reads the archives of the
// application folder, the resource index, the language table and a clock
// that moves by a set amount at every read. No audio device: sounds are
// registered but not decoded. start() runs initPreLoader; frame() ticks and
// draws the screen stack once.
#include <memory>

#include "app/Global.h"
#include "support/GraphicsScene.h"

class Language;
class Loader;
class ResourceManager;
class TimeKeeper;

class RigGlobal : public Global {
public:
    int mainMenusCreated = 0;
    void createMainMenu() override { ++mainMenusCreated; }

protected:
    ContextManager* createContextManager() override;
};

struct LoaderRig {
    // The clock, and how far each read moves it.
    static double now;
    static double advancePerRead;

    GraphicsScene scene;
    std::unique_ptr<TimeKeeper> timeKeeper;
    std::unique_ptr<ResourceManager> resources;
    std::unique_ptr<Language> language;
    RigGlobal* global = nullptr;

    // Language settings of the engine, read when the language table is built.
    struct Languages {
        int singleLanguage = 0;
        int defaultLanguage = 0;
        const wchar_t* languageMask = L"";
    };
    explicit LoaderRig(const Languages& languages);
    // With the user configuration's text (the window's settings among it).
    LoaderRig(const Languages& languages, const char* configText);
    LoaderRig() : LoaderRig(Languages{}) {}
    ~LoaderRig();
    LoaderRig(const LoaderRig&) = delete;
    LoaderRig& operator=(const LoaderRig&) = delete;

    Oqa& engine() { return scene.device.engine; }
    // With the application object given (the rig's by default), which the rig then owns.
    void start(RigGlobal* application = nullptr);
    void frame();
    // The loading screen while it is loading: on the stack, its close not yet
    // asked for; else null. Once done it stays under the screens it pushed
    // until they close.
    Loader* loader() const;
    // Frames until the loader is done (at most maxFrames).
    void loadAll(int maxFrames = 10000);
    // The index's resource, fatal when absent.
    template <class T>
    T* find(const wchar_t* name) const;
};

#include "engine/core/ResourceManager.h"

template <class T>
T* LoaderRig::find(const wchar_t* name) const {
    return static_cast<T*>(resources->find(name, true));
}
