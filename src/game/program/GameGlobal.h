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

    // Pushes the game's main menu.
    void createMainMenu() override;

protected:
    ContextManager* createContextManager() override;
};
