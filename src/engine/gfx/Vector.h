#pragma once
// Forwards to the new place until the includes are renamed.
#include "engine/core/math/Vector.h"
