/*
 * Shows a boss intro and builds the wave as one BossHenterpriseC. The constructor picks the title,
 * local_showIntro sets up the fight, and local_createWave makes the boss.
 */
#include "game/waves/WaveBossHenterpriseC.h"

#include "engine/language/StringIds.h"
#include "game/bosses/BossHenterpriseC.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"

OQA_IMPLEMENT_CLASS(WaveBossHenterpriseC, OQA_PARENT(Wave), OQA_LINK_FACTORY(WaveBossHenterpriseC))

WaveBossHenterpriseC::WaveBossHenterpriseC() { introLine2 = TEXT_WAVEBOSSHENTERPRISEC; }

void WaveBossHenterpriseC::local_showIntro() {
    bBossWave = true;
    music = MUSIC_VILLAIN;
    Wave::local_showIntro();
    // Assigned after the base intro, so FIGHT_ZOOM is the value left when this returns.
    zoom = FIGHT_ZOOM;
}

void WaveBossHenterpriseC::local_createWave(ReceivedPacket*) {
    PlayField* field = PlayField::getCurrent();
    createInOrder<BossHenterpriseC>(new BossHenterpriseC(), field ? field->getLayer(LAYER_ENEMIES) : nullptr,
                                    [](BossHenterpriseC* boss) { boss->construct(); });
}
