/*
 * Registers a single-layer bolt kind; flight and hits are inherited.
 */
#include "game/projectiles/BulletBolt4.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletBolt4, hashClassName(L"BulletBolt4"), OQA_PARENT(BulletBolt), OQA_LINK_FACTORY(BulletBolt4))

BulletBolt4::BulletBolt4() { setFrames(L"bulletBolt4"); }
