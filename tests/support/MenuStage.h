#pragma once
// The menu side of a test engine, stood up once for every menu rig: the
// resource list, the English texts, the menu pieces' pictures and sounds
// (support/MenuResources.h), and an application object without screens of
// its own (GLOBAL while it lives) with a screen stack. A rig makes its
// engine first (a base before this one, or the engine it is given), then
// takes the steps it needs in its own order; all of it comes off the engine
// again in reverse order.
//
//   struct MyRig : WindowlessMenuEngine, MenuStage {
//       MyRig() : MenuStage(engine()) {
//           speakEnglish();
//           addMenuPieces();
//           openApplication().fontSmall = &font;
//           openStack();
//       }
//   };
#include <memory>

#include "app/Global.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "support/MenuResources.h"
#include "support/UserDataEngine.h"

class ContextManager;
class Oqa;

// An application object without screens; GLOBAL while it lives.
struct TestGlobal : Global {
    Global* const previous;
    TestGlobal() : previous(GLOBAL) { GLOBAL = this; }
    ~TestGlobal() override { GLOBAL = previous; }
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

// A bare engine in a temporary user folder (support/UserDataEngine.h) with
// the logical 800 x 480 screen, one unit a pixel, and no drawing device.
struct WindowlessMenuEngine {
    UserDataEngine user;
    OqaGraphics graphics{OqaGraphics::NoDeviceTag{}};

    WindowlessMenuEngine();
    ~WindowlessMenuEngine();
    WindowlessMenuEngine(const WindowlessMenuEngine&) = delete;
    WindowlessMenuEngine& operator=(const WindowlessMenuEngine&) = delete;

    Oqa& engine() { return user.logged.engine; }
};

struct MenuStage {
    ResourceManager resources;
    Language language;
    std::unique_ptr<MenuResources> menuResources;
    std::unique_ptr<TestGlobal> global;
    // The application object's screen stack; null without one.
    std::unique_ptr<ContextManager> stack;

    // The resource list becomes the engine's.
    explicit MenuStage(Oqa& engine);
    ~MenuStage();
    MenuStage(const MenuStage&) = delete;
    MenuStage& operator=(const MenuStage&) = delete;

    // The engine's texts in English.
    void speakEnglish();
    // The menu pieces; a name the rig registered first keeps what it has.
    void addMenuPieces();
    // The application object (GLOBAL from now on).
    TestGlobal& openApplication();
    // Its screen stack, once the pictures and fonts the stack's pointer and
    // transition look up are there.
    ContextManager& openStack();
    // The screens, then the application object, while every service is
    // still there; the destructor does it too.
    void closeApplication();

private:
    Oqa& host;
};
