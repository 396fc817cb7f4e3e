#pragma once
// The game's main menu: "Save the World" opens the career hub.
#include "menu/ContextMain.h"

class GameContextMain : public ContextMain {
public:
    GameContextMain() = default;
    ~GameContextMain() override = default;

    // Pushes a new career hub.
    void startGame() override;
};
