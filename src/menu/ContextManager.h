#pragma once
// The screen stack: the root context of every frame.
#include "engine/gfx/Context.h"

class ContextManager : public Context {
    OQA_DECLARE_CLASS();

public:
    // The menus are over: the program ends after the current frame.
    bool bMenusEnded = false;

    ContextManager() = default;
    ~ContextManager() override = default;
};
