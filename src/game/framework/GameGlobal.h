#pragma once
// The game's application object.
#include "app/Global.h"

class EditorHost;

class GameGlobal : public Global {
    OQA_DECLARE_CLASS();

public:
    // The level editor's editing host; start-up never sets it.
    EditorHost* editorHost = nullptr;

    GameGlobal() = default;
    ~GameGlobal() override;

    // The game's main menu; the menu layer's main menu screen is not built
    // yet, so there is none to push.
    void createMainMenu() override;

protected:
    ContextManager* createContextManager() override;
};
