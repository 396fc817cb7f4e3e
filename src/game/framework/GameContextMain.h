#pragma once
// The game's main menu: "Save the World" opens the career hub.
#include "menu/ContextMain.h"

class Context;

class GameContextMain : public ContextMain {
public:
    // A new career hub; the screens install it at static initialisation, as
    // the framework includes no screen.
    static Context* (*newCareerHub)();

    GameContextMain() = default;
    ~GameContextMain() override = default;

    // Pushes a new career hub.
    void startGame() override;
};
