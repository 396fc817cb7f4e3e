/*
 * Registers FontGDI's class identity, with OqaBase as parent.
 */
#include "engine/gfx/FontGDI.h"

OQA_IMPLEMENT_CLASS(FontGDI, OQA_PARENT(OqaBase), OQA_NO_FACTORY)
