#include "game/enemies/FeatherMinion.h"

OQA_IMPLEMENT_HASHED_CLASS(FeatherMinion, 0xec2838a9u, OQA_PARENT(Feather), OQA_LINK_FACTORY(FeatherMinion))

FeatherMinion::FeatherMinion() {
    points = 1;
    bCountedInStatistics = false;
}
