#pragma once
// Forwards to the new place until the includes are renamed.
#include "engine/core/MemoryCounters.h"
