/*
 * Fits the game's own main menu and a plain ContextManager into the application base by overriding
 * its two creation methods.
 */
#include "game/program/GameGlobal.h"

#include "game/program/GameContextMain.h"
#include "menu/ContextManager.h"

OQA_IMPLEMENT_HASHED_CLASS(GameGlobal, hashClassName(L"GameGlobal"), OQA_PARENT(Global), OQA_NO_FACTORY)

ContextManager* GameGlobal::createContextManager() { return new ContextManager(); }

GameGlobal::~GameGlobal() = default;

void GameGlobal::createMainMenu() { pushScreen(new GameContextMain()); }
