/*
 * Carries a wave from its intro through its build to the clearing of its layers, and copies its
 * replicated settings between peers. The intro turns the boss flag and music number into starfield
 * speed and messages, so a subclass sets those two before calling it. Builds go through
 * createWaveOnce, which guards local_createWave against a second run. What the wave makes lives in
 * the current play field's layers, which the end test and the clean-up look at too.
 */
#include "game/waves/Wave.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPC.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/ReceivedPacket.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(Wave, CLASSID_WAVE, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(Wave))

void Wave::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    // The locals start from the fields so that the same calls serve both directions: writing sends
    // them, reading overwrites them. The order of the calls is the wire format.
    bool lost = bCleanSweepLost, boss = bBossWave;
    float readZoom = zoom, readAngle = scrollAngle;
    int32_t readMusic = music, readVariant = variant;
    packet.doBool(&lost);
    packet.doBool(&boss);
    packet.doFloat(&readZoom);
    packet.doFloat(&readAngle);
    packet.doInt(&readMusic);
    packet.doInt(&readVariant);
    // A writer is done here. A reader checks each value before storing any, so a rejected packet
    // leaves these six fields as they were.
    if (packet.bWriting || packet.hasError()) return;
    // A host's values must leave the view and the music usable.
    if (!acceptFiniteState(packet, {readZoom, readAngle}, L"Wave zoom or scroll angle not finite.")) return;
    if (readMusic < MUSIC_NONE || readMusic > MUSIC_LAST) {
        packet.setError(L"Wave music out of range.");
        return;
    }
    if (readVariant < 0) {
        packet.setError(L"Negative wave variant.");
        return;
    }
    bCleanSweepLost = lost;
    bBossWave = boss;
    zoom = readZoom;
    scrollAngle = readAngle;
    music = readMusic;
    variant = readVariant;
}

void Wave::onStateTimeout() {
    setState(state);
    WaveOnStateChangeRPC::send(this);
}

bool Wave::isFinished() {
    // Without a play field the wave counts as unfinished. Both counts must reach zero: no blocking
    // enemies but one leaving keeps it going.
    const PlayField* pf = PlayField::getCurrent();
    return pf && pf->getBlockingEnemies() == 0 && pf->getLeavingEnemies() == 0;
}

void Wave::local_setVariant(int32_t newVariant) { variant = newVariant; }

void Wave::local_showIntro() {
    // Starfield speed; a boss wave stands still to boss music.
    PlayField* pf = PlayField::getCurrent();
    if (bBossWave) {
        starfieldSpeed = 0.0f;
        // Only an unset number is replaced, so music 5 chosen by a subclass beforehand survives.
        if (music == MUSIC_NONE) music = MUSIC_BOSS_FIGHT;
    } else {
        // Grows by 25 with each wave of a planet: 25 for wave 0, 250 for wave 9; 25 too without a
        // play field.
        starfieldSpeed = 25.0f * static_cast<float>((pf ? pf->getWaveInPlanet() : 0) + 1);
    }
    if (!pf) return;
    // The intro lines, all at once; line 1 at 0 is "Wave %d".
    if (introLine1 != 0) {
        pf->showMessage(1, introLine1, std::wstring(), 3.0f);
    } else {
        const std::wstring format = OQA->pLanguage ? OQA->pLanguage->getText(TEXT_WAVEX) : std::wstring();
        // The index counts from 0, so index 0 is shown as wave 1 and index 10 as wave 11. Without
        // a language object the format is empty and so is the line.
        pf->showMessage(1, 0, formatString(format.c_str(), pf->getWaveIndex() + 1), 3.0f);
    }
    if (introLine2 != 0) pf->showMessage(2, introLine2, std::wstring(), 3.0f);
    if (introLine3 != 0) pf->showMessage(3, introLine3, std::wstring(), 3.0f);
}

void Wave::local_createWave(ReceivedPacket* from) {
    if (ReceivedPacket::refuse(from, L"the bare wave class builds no wave")) return;
    OQA_FATAL(L"Attempt to create abstract wave.");
}

void Wave::createWaveOnce(ReceivedPacket* from) {
    if (bWaveBuilt) {
        if (ReceivedPacket::refuse(from, L"a wave built a second time")) return;
        OQA_ASSERT(!bWaveBuilt);
    }
    // A wave builds in the play field's enemy and helper layers: a peer's
    // wave in a world without them builds nothing.
    if (!hasPlayLayers() && ReceivedPacket::refuse(from, L"a wave built outside a game")) return;
    // Set before the build runs, so a call that comes back here during it already counts as a
    // second build.
    bWaveBuilt = true;
    local_createWave(from);
}

bool Wave::hasPlayLayers() {
    const PlayField* pf = PlayField::getCurrent();
    return pf && pf->getLayer(LAYER_ENEMIES) && pf->getLayer(LAYER_WAVE_HELPERS);
}

void Wave::local_endWave() {
    const PlayField* pf = PlayField::getCurrent();
    if (!pf) return;
    // Each layer is tested on its own, so a missing one does not keep the other from being
    // emptied.
    if (OqaBase* enemies = pf->getLayer(LAYER_ENEMIES)) enemies->deleteChildren();
    if (OqaBase* helpers = pf->getLayer(LAYER_WAVE_HELPERS)) helpers->deleteChildren();
}

void Wave::local_showZoneMarker(ReceivedPacket* from, bool bSafe, Vector position, float radius) {
    // z is tested as well, since it is handed on to the strip below.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
        !std::isfinite(radius)) {
        if (ReceivedPacket::refuse(from, L"a zone marker off the play field")) return;
        OQA_ASSERT(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(radius));
    }
    clientOnly([&] {
        const PlayField* pf = PlayField::getCurrent();
        OqaBase* layer = pf ? pf->getLayer(LAYER_EFFECTS_BACK) : nullptr;
        if (!layer) return;
        // The centre in whole units, toward zero.
        const Vector centre(std::trunc(position.x), std::trunc(position.y), 0.0f);
        // The centre's z is 0; position.z goes to the strip as a separate, untruncated argument.
        // An x of -201.6 gives a centre at -201.
        if (bSafe)
            layer->appendChild(new SafeZoneStrip(centre, position.z, radius));
        else
            layer->appendChild(new DangerZoneStrip(centre, position.z, radius));
    });
}
