/*
 * Defines two global byte counters, both zero at program start.
 */
#include "engine/gfx/GraphicsCounters.h"

int textureBytes = 0;
int memoryImageFileBytes = 0;
