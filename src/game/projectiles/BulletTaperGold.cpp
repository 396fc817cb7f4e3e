/*
 * Supplies the constructor values of one tapered beam; all other behaviour comes from BulletTaper.
 */
#include "game/projectiles/BulletTaperGold.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletTaperGold, hashClassName(L"BulletTaperGold"), OQA_PARENT(BulletTaper), OQA_LINK_FACTORY(BulletTaperGold))

BulletTaperGold::BulletTaperGold() { setKind(L"beam1", 1.0f, L"taperBeamGold:0", 1024.0f, 16.0f, 1.0f); }
