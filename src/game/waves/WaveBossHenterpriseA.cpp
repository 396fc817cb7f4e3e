/*
 * Runs the first Henterprise fight: the intro sets boss flag, music and zoom, and the build passes
 * a new boss to createInOrder with its construct call.
 */
#include "game/waves/WaveBossHenterpriseA.h"

#include "engine/language/StringIds.h"
#include "game/bosses/BossHenterpriseA.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"

OQA_IMPLEMENT_CLASS(WaveBossHenterpriseA, OQA_PARENT(Wave), OQA_LINK_FACTORY(WaveBossHenterpriseA))

WaveBossHenterpriseA::WaveBossHenterpriseA() { introLine2 = TEXT_WAVEBOSSHENTERPRISEA; }

void WaveBossHenterpriseA::local_showIntro() {
    bBossWave = true;
    // Chosen before the base intro, which would otherwise find 0 and put boss music 4 in its
    // place.
    music = MUSIC_VILLAIN;
    Wave::local_showIntro();
    zoom = FIGHT_ZOOM;
}

void WaveBossHenterpriseA::local_createWave(ReceivedPacket*) {
    PlayField* field = PlayField::getCurrent();
    createInOrder<BossHenterpriseA>(new BossHenterpriseA(), field ? field->getLayer(LAYER_ENEMIES) : nullptr,
                                    [](BossHenterpriseA* boss) { boss->construct(); });
}
