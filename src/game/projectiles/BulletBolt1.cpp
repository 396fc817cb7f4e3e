/*
 * Registers a two-layer bolt kind whose constructor only chooses the back and front frames.
 */
#include "game/projectiles/BulletBolt1.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletBolt1, hashClassName(L"BulletBolt1"), OQA_PARENT(BulletBoltTwoPart),
                           OQA_LINK_FACTORY(BulletBolt1))

BulletBolt1::BulletBolt1() { setFrames(L"bulletBolt1Back", L"bulletBolt1Front"); }
