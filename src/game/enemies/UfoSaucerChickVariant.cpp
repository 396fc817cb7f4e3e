/*
 * Turns off the chick saucer's autofire by setting its minimum fire separation to 0.
 */
#include "game/enemies/UfoSaucerChickVariant.h"

OQA_IMPLEMENT_HASHED_CLASS(UfoSaucerChickVariant, 0xacf9b424u, OQA_PARENT(UfoSaucerChick),
                           OQA_LINK_FACTORY(UfoSaucerChickVariant))

UfoSaucerChickVariant::UfoSaucerChickVariant() { minFireSeparation = 0.0; }
