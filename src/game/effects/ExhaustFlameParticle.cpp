#include "game/effects/ExhaustFlameParticle.h"
