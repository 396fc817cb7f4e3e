/*
 * Registers a second two-layer bolt kind, differing from its sibling only in its frames.
 */
#include "game/projectiles/BulletBolt2.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletBolt2, hashClassName(L"BulletBolt2"), OQA_PARENT(BulletBoltTwoPart),
                           OQA_LINK_FACTORY(BulletBolt2))

BulletBolt2::BulletBolt2() { setFrames(L"bulletBolt2Back", L"bulletBolt2Front"); }
