#pragma once
// Asks for a new player's name and makes a profile of it.
#include "menu/ContextMenu.h"

class ContextNameEntry : public ContextMenu {
public:
    // Whether the back key closes the screen without a name.
    explicit ContextNameEntry(bool bBackKeyCloses);
    ~ContextNameEntry() override = default;
};
