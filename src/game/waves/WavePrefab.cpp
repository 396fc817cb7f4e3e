#include "game/waves/WavePrefab.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/language/StringIds.h"
#include "engine/net/ReceivedPacket.h"
#include "game/waves/WavePrefabRPCs.h"
#include "game/framework/PlayField.h"
#include "game/framework/Scenery.h"
#include "game/vocabulary/PlayLayer.h"

OQA_IMPLEMENT_CLASS(WavePrefab, OQA_PARENT(Wave), OQA_LINK_FACTORY(WavePrefab))

int32_t WavePrefab::stageTitle(int32_t planet) {
    switch (planet) {
        case 3: return TEXT_WAVEBOSSWATER;
        case 5: return TEXT_WAVEBOSSCAVE;
        case 7: return TEXT_WAVEBOSSSTORM;
        case 10: return TEXT_WAVEBOSSEARTH;
        default: return 0;
    }
}

void WavePrefab::local_showIntro() {
    const PlayField* pf = PlayField::getCurrent();
    bBossWave = pf && pf->getWaveInPlanet() == BOSS_WAVE_IN_PLANET;
    if (bBossWave) introLine2 = stageTitle(pf->getPlanet());
    Wave::local_showIntro();
}

void WavePrefab::local_createWave(ReceivedPacket*) {}

void WavePrefab::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    ServerOnlyBlock server;
    if (!server.runs()) return;
    const PlayField* field = PlayField::getCurrent();
    // A planet whose level is missing or refused flies without scenery: none
    // is due and nothing placed.
    if (!field) return;
    const Scenery& scenery = field->getScenery();
    fireDueTriggers(*field, scenery);
    placeCircleHelpers(*field, scenery);
}

void WavePrefab::fireDueTriggers(const PlayField& field, const Scenery& scenery) {
    // The call also runs here at once, so the trigger is fired before the next frame.
    scenery.forEachDueRailTrigger(field.getWaveInPlanet(), field.getRailDistance(), [this](int32_t editorUID) {
        WavePrefabActivateTriggerRPC::send(this, editorUID);
    });
}

void WavePrefab::placeCircleHelpers(const PlayField& field, const Scenery& scenery) {
    OqaBase* helpers = field.getLayer(LAYER_LEVEL_HELPERS);
    if (helpers) scenery.placeCircleHelpers(helpers, field.getViewFactor());
}

void WavePrefab::local_activateTrigger(ReceivedPacket* from, int32_t editorUID) {
    const PlayField* pf = PlayField::getCurrent();
    const bool bLevel = pf && pf->getSceneryLevel();
    const Scenery& scenery = Scenery::of(pf);
    // Refuse an unknown trigger before reading or firing it.
    const std::optional<Scenery::RailTrigger> trigger = scenery.findRailTrigger(editorUID);
    if (!trigger) {
        if (ReceivedPacket::refuse(from, bLevel ? L"a trigger's editor UID is not a rail trigger of the level"
                                                : L"a trigger with no level loaded"))
            return;
        OQA_FATAL(L"Cannot find editor UID %d", editorUID);
    }
    if (trigger->bFired) {
        // The server sends a trigger once until the level re-arms it.
        if (ReceivedPacket::refuse(from, L"a trigger fired a second time")) return;
        OQA_ASSERT(!trigger->bFired);
    }
    scenery.fireRailTrigger(editorUID);
}
