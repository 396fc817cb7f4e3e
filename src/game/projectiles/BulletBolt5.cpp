/*
 * Registers a single-layer bolt kind; its constructor only chooses frames.
 */
#include "game/projectiles/BulletBolt5.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletBolt5, hashClassName(L"BulletBolt5"), OQA_PARENT(BulletBolt), OQA_LINK_FACTORY(BulletBolt5))

BulletBolt5::BulletBolt5() { setFrames(L"bulletBolt5"); }
