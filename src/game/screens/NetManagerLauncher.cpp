/*
 * Makes the matchmaking screen through a replaceable function pointer and pushes it onto the
 * application's context stack.
 */
#include "game/screens/NetManagerLauncher.h"

#include "app/Global.h"
#include "game/screens/ContextNetManager.h"
#include "menu/ContextManager.h"

namespace {

Context* newRealNetManager(int32_t gameType, bool bFriendsGame, bool bDoNotMatch) {
    return new ContextNetManager(gameType, bFriendsGame, bDoNotMatch);
}

}  // namespace

Context* (*NetManagerLauncher::newNetManager)(int32_t, bool, bool) = newRealNetManager;

// The pointer is read at each call, so a replacement counts from the next push. The global context
// manager must already exist.
void NetManagerLauncher::push(int32_t gameType, bool bFriendsGame, bool bDoNotMatch) {
    GLOBAL->pContextManager->push(newNetManager(gameType, bFriendsGame, bDoNotMatch));
}
