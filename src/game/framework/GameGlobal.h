#pragma once
// The game's application object.
#include "app/Global.h"

class GameGlobal : public Global {
    OQA_DECLARE_CLASS();

public:
    GameGlobal() = default;
    ~GameGlobal() override;

protected:
    ContextManager* createContextManager() override;
};
