#pragma once
// A popcorn crumb: a popcorn piece worth 1 point and no food.
#include "game/collectibles/CollectiblePopcorn.h"

class CollectiblePopcornCrumb : public CollectiblePopcorn {
    OQA_DECLARE_CLASS();

public:
    CollectiblePopcornCrumb();
};
