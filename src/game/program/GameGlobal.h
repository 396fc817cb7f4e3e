#pragma once
// The game's application object.
#include "app/Global.h"

class GameGlobal : public Global {
    OQA_DECLARE_CLASS();

public:
    GameGlobal() = default;
    ~GameGlobal() override;

    // Pushes the game's main menu.
    void createMainMenu() override;

protected:
    ContextManager* createContextManager() override;
};
