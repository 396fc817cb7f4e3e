/*
 * Starts a game by pushing the screen that an installed factory function makes.
 */
#include "game/framework/GameContextMain.h"

#include "app/Global.h"
#include "engine/core/ErrorManager.h"

Context* (*GameContextMain::newCareerHub)() = nullptr;

void GameContextMain::startGame() {
    OQA_ASSERT(newCareerHub);
    GLOBAL->pushScreen(newCareerHub());
}
