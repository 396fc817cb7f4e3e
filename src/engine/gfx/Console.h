#pragma once
// The debug console, drawn over everything.
#include "engine/gfx/Context.h"

class Console : public Context {
    OQA_DECLARE_CLASS();

public:
    Console();
    ~Console() override = default;
};
