#pragma once
// A boss's corn firework: worth 1 point, left out of the statistics, and
// bursting into popcorn crumbs.
#include "game/enemies/CornFirework.h"

class CornFireworkMinion : public CornFirework {
    OQA_DECLARE_CLASS();

public:
    CornFireworkMinion();
    ~CornFireworkMinion() override = default;

    // A crumb of 1 point.
    CollectiblePopcorn* createPopcornPiece() override;
};
