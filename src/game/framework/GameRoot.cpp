/*
 * Finds the current role's root through an installed hook, cleans player names and reads the
 * role's game type.
 */
#include "game/framework/GameRoot.h"

#include "engine/net/NetRole.h"
#include "fx/TextLine.h"
#include "game/framework/GameHook.h"

GameRoot* (*GameRoot::currentRootHook)() = nullptr;

GameRoot* GameRoot::getCurrent() { return OQA_GAME_HOOK(GameRoot::currentRootHook)(); }

std::wstring GameRoot::cleanPlayerName(const std::wstring& name) {
    std::wstring clean = TextLine::cleanOutsideText(name);
    // The cut follows the cleaning, so the limit counts only characters that were kept.
    if (clean.size() > static_cast<size_t>(MAX_NAME_LENGTH)) clean.resize(MAX_NAME_LENGTH);
    return clean;
}

int32_t currentGameType() {
    const NetRole* role = NetRole::getCurrent();
    return role ? role->gameType : GAME_LOCAL;
}
