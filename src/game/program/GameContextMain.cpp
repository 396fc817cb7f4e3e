/*
 * Answers the menu's start action by pushing a fresh career hub.
 */
#include "game/program/GameContextMain.h"

#include "app/Global.h"
#include "game/screens/ContextSaveTheWorld.h"

void GameContextMain::startGame() { GLOBAL->pushScreen(new ContextSaveTheWorld()); }
