#pragma once
// Removes the navigator's owner: the server marks it for destruction and
// deletes it on every peer. Never finishes by itself.
#include "game/navigation/NavCommand.h"

class NavKill : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    void step(double time, double delta) override;
};
