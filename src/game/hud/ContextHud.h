#pragma once
// The in-game heads-up display context; its contents come later.
#include "engine/gfx/Context.h"

class ContextHud : public Context {
    OQA_DECLARE_CLASS();
};
