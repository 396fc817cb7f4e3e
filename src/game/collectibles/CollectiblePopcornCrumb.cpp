/*
 * Makes a crumb by replacing, after the popcorn constructor has run, its points and food flag.
 */
#include "game/collectibles/CollectiblePopcornCrumb.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectiblePopcornCrumb, 0x55019784, OQA_PARENT(CollectiblePopcorn),
                           OQA_LINK_FACTORY(CollectiblePopcornCrumb))

CollectiblePopcornCrumb::CollectiblePopcornCrumb() {
    bCountsAsFood = false;
    points = 1;
}
