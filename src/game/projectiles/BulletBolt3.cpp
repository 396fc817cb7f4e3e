/*
 * Registers a single-layer bolt kind that supplies only its frames.
 */
#include "game/projectiles/BulletBolt3.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletBolt3, hashClassName(L"BulletBolt3"), OQA_PARENT(BulletBolt), OQA_LINK_FACTORY(BulletBolt3))

BulletBolt3::BulletBolt3() { setFrames(L"bulletBolt3"); }
