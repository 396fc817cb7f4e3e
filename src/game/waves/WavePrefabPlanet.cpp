/*
 * Starts the current planet's own music as the wave is built; the base build it calls makes
 * nothing.
 */
#include "game/waves/WavePrefabPlanet.h"

#include "game/framework/PlayField.h"
#include "game/waves/WavePrefabRPCs.h"

OQA_IMPLEMENT_CLASS(WavePrefabPlanet, OQA_PARENT(WavePrefab), OQA_LINK_FACTORY(WavePrefabPlanet))

void WavePrefabPlanet::local_createWave(ReceivedPacket* from) {
    // Without a current field, no music is started.
    WavePrefab::local_createWave(from);
    if (PlayField* field = PlayField::getCurrent()) field->playMusic(field->getPlanetMusic());
}
