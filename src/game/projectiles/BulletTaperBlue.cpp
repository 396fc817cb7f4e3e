/*
 * Registers a BulletTaper kind that adds only its setKind values and overrides no behaviour.
 */
#include "game/projectiles/BulletTaperBlue.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletTaperBlue, hashClassName(L"BulletTaperBlue"), OQA_PARENT(BulletTaper), OQA_LINK_FACTORY(BulletTaperBlue))

BulletTaperBlue::BulletTaperBlue() { setKind(L"beam2a", 2.0f, L"taperBeamBlue:0", 1024.0f, 16.0f, 1.0f); }
