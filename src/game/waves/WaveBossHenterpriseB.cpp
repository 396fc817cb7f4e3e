/*
 * Runs the second Henterprise fight like the first, but also turns the scroll direction; its build
 * passes a new boss to createInOrder with its construct call.
 */
#include "game/waves/WaveBossHenterpriseB.h"

#include "engine/language/StringIds.h"
#include "game/bosses/BossHenterpriseB.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"

OQA_IMPLEMENT_CLASS(WaveBossHenterpriseB, OQA_PARENT(Wave), OQA_LINK_FACTORY(WaveBossHenterpriseB))

WaveBossHenterpriseB::WaveBossHenterpriseB() { introLine2 = TEXT_WAVEBOSSHENTERPRISEB; }

void WaveBossHenterpriseB::local_showIntro() {
    // Flag and music must both be set before the base intro, which reads them.
    bBossWave = true;
    music = MUSIC_VILLAIN;
    Wave::local_showIntro();
    zoom = FIGHT_ZOOM;
    // Replaces the default of HALF_PI, a quarter turn away.
    scrollAngle = FIGHT_SCROLL_ANGLE;
}

void WaveBossHenterpriseB::local_createWave(ReceivedPacket*) {
    PlayField* field = PlayField::getCurrent();
    createInOrder<BossHenterpriseB>(new BossHenterpriseB(), field ? field->getLayer(LAYER_ENEMIES) : nullptr,
                                    [](BossHenterpriseB* boss) { boss->construct(); });
}
