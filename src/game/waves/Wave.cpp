#include "game/waves/Wave.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/gfx/Vector.h"
#include "engine/language/StringIds.h"
#include "game/controller/GameController.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(Wave, hashClassName(L"Wave"), OQA_PARENT(OqaBase), OQA_LINK_FACTORY(Wave))

namespace {

constexpr int EVERY_PEER = RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS;

OQA_RPC(WaveSetVariantRPC, Wave, local_setVariant, hashClassName(L"RPC_Wave_setVariant"), EVERY_PEER, int32_t);
OQA_RPC(WaveOnStateChangeRPC, Wave, local_onStateChange, hashClassName(L"RPC_Wave_onStateChange"), EVERY_PEER);
OQA_RPC(WaveShowIntroRPC, Wave, local_showIntro, hashClassName(L"RPC_Wave_showIntro"), EVERY_PEER);
OQA_RPC(WaveCreateWaveRPC, Wave, local_createWave, hashClassName(L"RPC_Wave_createWave"), EVERY_PEER);
OQA_RPC(WaveEndWaveRPC, Wave, local_endWave, hashClassName(L"RPC_Wave_endWave"), EVERY_PEER);
// The wire carries (position, radius, safe).
OQA_RPC_CALL(WaveShowZoneMarkerRPC, Wave, hashClassName(L"RPC_Wave_showZoneMarker"), RPC::RUNS_ON_CLIENTS,
             ([](Wave* w, Vector position, float radius, bool bSafe) { w->local_showZoneMarker(bSafe, position, radius); }),
             Vector, float, bool);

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
    onStateChange();
}

bool Wave::isFinished() {
    const GameController* GC = GameController::getCurrent();
    return GC && GC->blockingEnemies == 0 && GC->leavingEnemies == 0;
}

void Wave::local_setVariant(int32_t newVariant) { variant = newVariant; }

void Wave::local_showIntro() {
    // 1. Starfield speed; a boss wave stands still to boss music.
    GameController* GC = GameController::getCurrent();
    if (bBossWave) {
        starfieldSpeed = 0.0f;
        if (music == 0) music = MUSIC_BOSS_FIGHT;
    } else {
        starfieldSpeed = 25.0f * static_cast<float>((GC ? GC->waveInPlanet : 0) + 1);
    }
    if (!GC) return;
    // 2. to 4. The intro lines, all at once; line 1 at 0 is "Wave %d".
    if (introLine1 != 0) {
        GC->setMessage(1, introLine1, std::wstring(), 3.0f);
    } else {
        const std::wstring format = OQA->pLanguage ? OQA->pLanguage->getText(TEXT_WAVEX) : std::wstring();
        GC->setMessage(1, 0, formatString(format.c_str(), GC->waveIndex + 1), 3.0f);
    }
    if (introLine2 != 0) GC->setMessage(2, introLine2, std::wstring(), 3.0f);
    if (introLine3 != 0) GC->setMessage(3, introLine3, std::wstring(), 3.0f);
}

void Wave::local_createWave() {
    RemoteCallRole* role = RemoteCallRole::getCurrent();
    if (role && role->refuseCommand(L"the bare wave class builds no wave")) return;
    OQA_FATAL(L"Attempt to create abstract wave.");
}

void Wave::local_endWave() {
    GameController* GC = GameController::getCurrent();
    if (!GC) return;
    if (OqaBase* enemies = GC->layerEnemies.get()) enemies->deleteChildren();
    if (OqaBase* helpers = GC->layerWaveHelpers.get()) helpers->deleteChildren();
}

void Wave::local_showZoneMarker(bool, Vector, float) {}

void Wave::setVariant(int32_t newVariant) {
    WaveSetVariantRPC call(this, newVariant);
    call.call();
}

void Wave::onStateChange() {
    WaveOnStateChangeRPC call(this);
    call.call();
}

void Wave::showIntro() {
    WaveShowIntroRPC call(this);
    call.call();
}

void Wave::createWave() {
    WaveCreateWaveRPC call(this);
    call.call();
}

void Wave::endWave() {
    WaveEndWaveRPC call(this);
    call.call();
}

void Wave::showZoneMarker(bool bSafe, const Vector& position, float radius) {
    WaveShowZoneMarkerRPC call(this, position, radius, bSafe);
    call.call();
}
