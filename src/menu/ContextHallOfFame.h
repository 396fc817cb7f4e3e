#pragma once
// The high-score table screen.
#include "menu/ContextMenu.h"

class ContextHallOfFame : public ContextMenu {
public:
    ContextHallOfFame();
    ~ContextHallOfFame() override;
};
