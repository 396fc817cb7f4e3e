#include "menu/ContextHallOfFame.h"

// The table itself comes with the main menu's screens.
ContextHallOfFame::ContextHallOfFame() { bDeleteOnClose = true; }

ContextHallOfFame::~ContextHallOfFame() = default;
