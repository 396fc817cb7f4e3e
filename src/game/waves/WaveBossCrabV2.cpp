/*
 * Runs a crab boss fight: the constructor picks two intro lines, the intro sets up the fight, and
 * the build hands a new boss to createInOrder with its construct call.
 */
#include "game/waves/WaveBossCrabV2.h"

#include "engine/language/StringIds.h"
#include "game/bosses/BossCrab5A.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"

OQA_IMPLEMENT_CLASS(WaveBossCrabV2, OQA_PARENT(Wave), OQA_LINK_FACTORY(WaveBossCrabV2))

WaveBossCrabV2::WaveBossCrabV2() {
    introLine2 = TEXT_WAVEBOSSCRABV2A;
    introLine3 = TEXT_WAVEBOSSCRABV2B;
}

void WaveBossCrabV2::local_showIntro() {
    // Set first because the base intro reads it to stop the starfield and choose music.
    bBossWave = true;
    Wave::local_showIntro();
    zoom = FIGHT_ZOOM;
}

void WaveBossCrabV2::local_createWave(ReceivedPacket*) {
    PlayField* field = PlayField::getCurrent();
    createInOrder<BossCrab5A>(new BossCrab5A(), field ? field->getLayer(LAYER_ENEMIES) : nullptr,
                              [](BossCrab5A* boss) { boss->construct(); });
}
