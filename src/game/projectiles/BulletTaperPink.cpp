/*
 * Configures a BulletTaper through setKind alone, so changes to its behaviour belong in the base.
 */
#include "game/projectiles/BulletTaperPink.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletTaperPink, hashClassName(L"BulletTaperPink"), OQA_PARENT(BulletTaper), OQA_LINK_FACTORY(BulletTaperPink))

BulletTaperPink::BulletTaperPink() { setKind(L"beam2a", 2.0f, L"taperBeamPink:0", 1024.0f, 48.0f, 1.0f); }
