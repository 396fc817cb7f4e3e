/*
 * Sets up a BulletTaper whose difference from its siblings lies entirely in the setKind arguments.
 */
#include "game/projectiles/BulletTaperRings.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletTaperRings, hashClassName(L"BulletTaperRings"), OQA_PARENT(BulletTaper), OQA_LINK_FACTORY(BulletTaperRings))

BulletTaperRings::BulletTaperRings() { setKind(L"beam3", 1.0f, L"taperBeamRings:0", 192.0f, 0.0f, 2.0f); }
