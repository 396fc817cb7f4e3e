#pragma once
// The empty context the main menu links as the one drawn after it; created
// once with the menu background and shared the same way.
#include "engine/gfx/Context.h"

class ContextMenuLayer : public Context {
public:
    ContextMenuLayer() = default;
    ~ContextMenuLayer() override = default;
};
