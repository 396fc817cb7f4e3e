#include "game/waves/WavePrefabPlanet.h"

#include "game/controller/GameController.h"
#include "game/waves/WavePrefabRPCs.h"

OQA_IMPLEMENT_CLASS(WavePrefabPlanet, OQA_PARENT(WavePrefab), OQA_LINK_FACTORY(WavePrefabPlanet))

void WavePrefabPlanet::local_createWave() {
    WavePrefab::local_createWave();
    if (GameController* gc = GameController::getCurrent()) gc->playMusic(gc->planetData.getPlanetMusic(gc->planet));
}
