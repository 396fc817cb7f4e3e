#pragma once
// The matchmaking screen.
#include <cstdint>

#include "engine/gfx/Context.h"

class ContextNetManager : public Context {
public:
    int32_t gameType;
    bool bFriendsGame;
    bool bDoNotMatch;

    // Clears the hall of fame's highlighted entry.
    ContextNetManager(int32_t gameType, bool bFriendsGame, bool bDoNotMatch);
    ~ContextNetManager() override;
};
