/*
 * Lets the inherited replication step run first, then overwrites the points with 1.
 */
#include "game/enemies/ChickMinion.h"

OQA_IMPLEMENT_HASHED_CLASS(ChickMinion, 0x8a9a0dc3u, OQA_PARENT(Chick), OQA_LINK_FACTORY(ChickMinion))

ChickMinion::ChickMinion() { bCountedInStatistics = false; }

void ChickMinion::netPostReplicate() {
    Chick::netPostReplicate();
    points = 1;
}
