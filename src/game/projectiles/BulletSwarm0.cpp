/*
 * Gives the shared swarm flight its damage and its pictures.
 */
#include "game/projectiles/BulletSwarm0.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletSwarm0, 0x4cab0863u, OQA_PARENT(BulletSwarm), OQA_LINK_FACTORY(BulletSwarm0))

BulletSwarm0::BulletSwarm0() {
    damage = 100;
    setSkins(L"bulletSwarm:0", L"flareMy:2");
}
