#include "game/waves/WavePrefabEarth.h"

OQA_IMPLEMENT_CLASS(WavePrefabEarth, OQA_PARENT(WavePrefab), OQA_LINK_FACTORY(WavePrefabEarth))
