/*
 * Gives the turning beam its own setKind values; the sweep, its state and its calls are inherited.
 */
#include "game/projectiles/BulletTaperVariantElectro.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletTaperVariantElectro, hashClassName(L"BulletTaperVariantElectro"), OQA_PARENT(BulletTaperVariant), OQA_LINK_FACTORY(BulletTaperVariantElectro))

BulletTaperVariantElectro::BulletTaperVariantElectro() { setKind(L"beam3", 0.5f, L"electroBeam1:2", 1024.0f, 32.0f, 2.0f); }
