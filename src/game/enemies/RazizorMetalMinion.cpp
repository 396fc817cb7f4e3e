/*
 * Keeps the armoured chicken's behaviour but overwrites the points after the parent's step, which
 * sets them itself.
 */
#include "game/enemies/RazizorMetalMinion.h"

OQA_IMPLEMENT_HASHED_CLASS(RazizorMetalMinion, 0x1df37709u, OQA_PARENT(Razizor), OQA_LINK_FACTORY(RazizorMetalMinion))

RazizorMetalMinion::RazizorMetalMinion() { bCountedInStatistics = false; }

void RazizorMetalMinion::netPostReplicate() {
    RazizorMetal::netPostReplicate();
    points = 1;
}
