#include "game/waves/WavePrefabPlanet.h"

OQA_IMPLEMENT_CLASS(WavePrefabPlanet, OQA_PARENT(WavePrefab), OQA_LINK_FACTORY(WavePrefabPlanet))
