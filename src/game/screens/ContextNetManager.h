#pragma once
// The matchmaking screen.
#include "engine/gfx/Context.h"

class ContextNetManager : public Context {
public:
    // Clears the hall of fame's highlighted entry.
    ContextNetManager();
    ~ContextNetManager() override;
};
