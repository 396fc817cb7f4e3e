#include "game/screens/ContextNetManager.h"

#include "app/Global.h"

// The sessions and their screens come with the matchmaking issue.
ContextNetManager::ContextNetManager() {
    bDeleteOnClose = true;
    GLOBAL->highlightedHighScore = -1;
}

ContextNetManager::~ContextNetManager() = default;
