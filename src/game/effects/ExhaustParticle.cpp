#include "game/effects/ExhaustParticle.h"
