/*
 * Defines the shared byte counters, which all start at zero.
 */
#include "engine/core/MemoryCounters.h"

int textureBytes = 0;
int memoryImageFileBytes = 0;
int soundBytes = 0;
int streamBytes = 0;
