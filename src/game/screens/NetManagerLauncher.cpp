#include "game/screens/NetManagerLauncher.h"

#include "app/Global.h"
#include "game/screens/ContextNetManager.h"
#include "menu/ContextManager.h"

Context* (*NetManagerLauncher::newNetManager)(int32_t, bool, bool) =
    [](int32_t gameType, bool bFriendsGame, bool bDoNotMatch) -> Context* {
    return new ContextNetManager(gameType, bFriendsGame, bDoNotMatch);
};

void NetManagerLauncher::push(int32_t gameType, bool bFriendsGame, bool bDoNotMatch) {
    GLOBAL->pContextManager->push(newNetManager(gameType, bFriendsGame, bDoNotMatch));
}
