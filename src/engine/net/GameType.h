#pragma once
// The kinds of game a network role plays (NetHost::gameType).
#include <cstdint>

enum GameType : int32_t {
    GAME_LOCAL = 0,
    // Two players sharing this machine.
    GAME_LOCAL_TWO_PLAYERS = 1,
    // GAME_LAN and up are network games.
    GAME_LAN = 2,
    GAME_INTERNET = 3,
    // A recorded session played back.
    GAME_PLAYBACK = 4,
};

// A solo game or two players on this machine.
inline bool isOneMachineGame(int32_t gameType) { return gameType == GAME_LOCAL || gameType == GAME_LOCAL_TWO_PLAYERS; }
