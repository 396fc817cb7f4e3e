#pragma once
// The application object: owner of the screen stack and the user data.
#include <string>

#include "engine/core/object/RuntimeClass.h"

class Context;
class ContextManager;

class Global {
    OQA_DECLARE_CLASS();

public:
    ContextManager* pContextManager = nullptr;
    // A web address stored by a menu link, opened after shutdown.
    std::wstring pendingUrl;
    // The hall of fame's highlighted row; -1: none.
    int highlightedHighScore = -1;

    Global();
    virtual ~Global();

    // Checks the class registry, then builds the first screens.
    virtual void initPreLoader();
    // Saves profiles and configuration and the engine's settings.
    virtual void saveUserData();

    // The screen stack as the root context of every frame; null without one.
    Context* getRootContext() const;
    // True once the screen stack has ended the menus: the program quits.
    bool haveMenusEnded() const;

    // The screen stack's class belongs to the menu layer, which installs
    // these at static initialisation (this layer includes no menu header).
    struct ScreenStackHooks {
        Context* (*asContext)(ContextManager* screens);
        bool (*menusEnded)(const ContextManager* screens);
    };
    static ScreenStackHooks screenStackHooks;

protected:
    // The screen stack; the game's application object supplies and deletes it.
    virtual ContextManager* createContextManager() = 0;
};

// The one application object; null before the first frame and after shutdown.
extern Global* GLOBAL;
// Set by a menu to have the engine and the application object rebuilt.
extern bool bRestartRequested;
