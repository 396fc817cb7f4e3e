/*
 * Makes the chunks of a breaking minion minions too, and sets the points again after the base has
 * replicated.
 */
#include "game/enemies/IceRockMinion.h"

OQA_IMPLEMENT_HASHED_CLASS(IceRockMinion, 0x4075ed0au, OQA_PARENT(IceRock), OQA_LINK_FACTORY(IceRockMinion))

IceRockMinion::IceRockMinion() {
    bDropsCoin = false;
    bCountedInStatistics = false;
}

IceRock* IceRockMinion::createChunk() { return new IceRockMinion(); }

void IceRockMinion::netPostReplicate() {
    IceRock::netPostReplicate();
    points = 1;
}
