#include "game/waves/WaveBossHenterpriseA.h"

#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/language/StringIds.h"
#include "game/bosses/BossHenterpriseA.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"

OQA_IMPLEMENT_CLASS(WaveBossHenterpriseA, OQA_PARENT(Wave), OQA_LINK_FACTORY(WaveBossHenterpriseA))

// The class's own records of its two remote methods; the controller sends
// Wave's. A build that arrives twice is refused as Wave's is.
OQA_RPC_NAMED(WaveBossHenterpriseAShowIntroRPC, WaveBossHenterpriseA, showIntro, RPC::RUNS_EVERYWHERE);
OQA_RPC_CALL_NAMED(WaveBossHenterpriseACreateWaveRPC, WaveBossHenterpriseA, createWave, RPC::RUNS_EVERYWHERE,
                   ([](WaveBossHenterpriseA* w) { w->createWaveOnce(); }));

WaveBossHenterpriseA::WaveBossHenterpriseA() { introLine2 = TEXT_WAVEBOSSHENTERPRISEA; }

void WaveBossHenterpriseA::local_showIntro() {
    bBossWave = true;
    music = MUSIC_VILLAIN;
    Wave::local_showIntro();
    zoom = FIGHT_ZOOM;
}

void WaveBossHenterpriseA::local_createWave() {
    PlayField* field = PlayField::getCurrent();
    createInOrder<BossHenterpriseA>(new BossHenterpriseA(), field ? field->getLayer(LAYER_ENEMIES) : nullptr,
                                    [](BossHenterpriseA* boss) { boss->construct(); });
}
