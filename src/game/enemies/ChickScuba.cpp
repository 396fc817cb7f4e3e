/*
 * Differs from its parent only in two values set once at construction.
 */
#include "game/enemies/ChickScuba.h"

#include "game/framework/ResourceLookup.h"

OQA_IMPLEMENT_HASHED_CLASS(ChickScuba, 0x0cc5e850u, OQA_PARENT(Chick), OQA_LINK_FACTORY(ChickScuba))

ChickScuba::ChickScuba() {
    bodyTexture = findTextureResource(L"chickScuba");
    bHasEyes = false;
}
