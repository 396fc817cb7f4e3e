#pragma once
// The career hub screen, opened by the main menu's "Save the World".
#include "engine/gfx/Context.h"

class ContextSaveTheWorld : public Context {
public:
    ContextSaveTheWorld();
    ~ContextSaveTheWorld() override;
};
