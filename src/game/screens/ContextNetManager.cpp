#include "game/screens/ContextNetManager.h"

#include "app/Global.h"

// The sessions and their screens come with the matchmaking work.
ContextNetManager::ContextNetManager(int32_t gameType_, bool bFriendsGame_, bool bDoNotMatch_)
    : gameType(gameType_), bFriendsGame(bFriendsGame_), bDoNotMatch(bDoNotMatch_) {
    bDeleteOnClose = true;
    GLOBAL->highlightedHighScore = -1;
}

ContextNetManager::~ContextNetManager() = default;
