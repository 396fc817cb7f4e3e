#include "game/screens/ContextSaveTheWorld.h"

// The hub's contents come with the career screens.
ContextSaveTheWorld::ContextSaveTheWorld() { bDeleteOnClose = true; }

ContextSaveTheWorld::~ContextSaveTheWorld() = default;
