/*
 * Changes two settings once Jellyfish's constructor has run, replacing its 7000 points.
 */
#include "game/enemies/JellyfishMinion.h"

OQA_IMPLEMENT_HASHED_CLASS(JellyfishMinion, 0x445469d4u, OQA_PARENT(Jellyfish), OQA_LINK_FACTORY(JellyfishMinion))

JellyfishMinion::JellyfishMinion() {
    bCountedInStatistics = false;
    points = 1;
}
