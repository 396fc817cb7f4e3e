#pragma once
// The screen stack: the root context of every frame.
#include "engine/gfx/Context.h"

class ContextManager : public Context {
    OQA_DECLARE_CLASS();

public:
    // Asks the program to end after the current frame.
    bool bQuitRequested = false;

    ContextManager() = default;
    ~ContextManager() override = default;
};
