/*
 * Changes the reward and the kind of piece; the inherited burst calls createPopcornPiece for each
 * piece, so the override is enough to make crumbs.
 */
#include "game/enemies/CornFireworkMinion.h"

#include "game/collectibles/CollectiblePopcornCrumb.h"

OQA_IMPLEMENT_HASHED_CLASS(CornFireworkMinion, hashClassName(L"CornFireworkMinion"), OQA_PARENT(CornFirework),
                           OQA_LINK_FACTORY(CornFireworkMinion))

CornFireworkMinion::CornFireworkMinion() {
    points = 1;
    bCountedInStatistics = false;
}

CollectiblePopcorn* CornFireworkMinion::createPopcornPiece() { return new CollectiblePopcornCrumb(); }
