#include "game/waves/Wave.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/language/Language.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/language/StringIds.h"
#include "game/framework/PlayField.h"
#include "game/waves/WaveRPCs.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(Wave, hashClassName(L"Wave"), OQA_PARENT(OqaBase), OQA_LINK_FACTORY(Wave))

namespace {

constexpr int32_t MUSIC_BOSS_FIGHT = 4;

}  // namespace

void Wave::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doBool(&bCleanSweepLost);
    packet.doBool(&bBossWave);
    packet.doFloat(&zoom);
    packet.doFloat(&scrollAngle);
    packet.doInt(&music);
    packet.doInt(&variant);
}

void Wave::onStateTimeout() {
    setState(state);
    WaveOnStateChangeRPC::send(this);
}

bool Wave::isFinished() {
    const PlayField* pf = PlayField::getCurrent();
    return pf && pf->getBlockingEnemies() == 0 && pf->getLeavingEnemies() == 0;
}

void Wave::local_setVariant(int32_t newVariant) { variant = newVariant; }

void Wave::local_showIntro() {
    // Starfield speed; a boss wave stands still to boss music.
    PlayField* pf = PlayField::getCurrent();
    if (bBossWave) {
        starfieldSpeed = 0.0f;
        if (music == 0) music = MUSIC_BOSS_FIGHT;
    } else {
        starfieldSpeed = 25.0f * static_cast<float>((pf ? pf->getWaveInPlanet() : 0) + 1);
    }
    if (!pf) return;
    // The intro lines, all at once; line 1 at 0 is "Wave %d".
    if (introLine1 != 0) {
        pf->showMessage(1, introLine1, std::wstring(), 3.0f);
    } else {
        const std::wstring format = OQA->pLanguage ? OQA->pLanguage->getText(TEXT_WAVEX) : std::wstring();
        pf->showMessage(1, 0, formatString(format.c_str(), pf->getWaveIndex() + 1), 3.0f);
    }
    if (introLine2 != 0) pf->showMessage(2, introLine2, std::wstring(), 3.0f);
    if (introLine3 != 0) pf->showMessage(3, introLine3, std::wstring(), 3.0f);
}

void Wave::local_createWave() {
    if (RemoteCallRole::refuseFromPeer(L"the bare wave class builds no wave")) return;
    OQA_FATAL(L"Attempt to create abstract wave.");
}

void Wave::local_endWave() {
    const PlayField* pf = PlayField::getCurrent();
    if (!pf) return;
    if (OqaBase* enemies = pf->getLayer(LAYER_ENEMIES)) enemies->deleteChildren();
    if (OqaBase* helpers = pf->getLayer(LAYER_WAVE_HELPERS)) helpers->deleteChildren();
}

void Wave::local_showZoneMarker(bool, Vector, float) {}
