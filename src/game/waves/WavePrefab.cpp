#include "game/waves/WavePrefab.h"

OQA_IMPLEMENT_CLASS(WavePrefab, OQA_PARENT(Wave), OQA_LINK_FACTORY(WavePrefab))

void WavePrefab::local_createWave() {}
