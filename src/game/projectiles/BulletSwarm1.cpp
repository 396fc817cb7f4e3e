/*
 * Gives the shared swarm flight a higher damage and other pictures.
 */
#include "game/projectiles/BulletSwarm1.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletSwarm1, 0x4cab0864u, OQA_PARENT(BulletSwarm), OQA_LINK_FACTORY(BulletSwarm1))

BulletSwarm1::BulletSwarm1() {
    damage = 150;
    setSkins(L"bulletSwarm:1", L"flareMy:1");
}
