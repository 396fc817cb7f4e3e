#pragma once
// How the set-up screens open the matchmaking screen once a kind of game is
// chosen. The factory can be replaced, so that the screens can be driven to
// their last step without starting a game.
#include <cstdint>

class Context;

class NetManagerLauncher {
public:
    // A new ContextNetManager unless replaced.
    static Context* (*newNetManager)(int32_t gameType, bool bFriendsGame, bool bDoNotMatch);

    // The factory's screen pushed onto the application's screen stack.
    static void push(int32_t gameType, bool bFriendsGame, bool bDoNotMatch);
};
