/*
 * Ties a crystal to an editor object of the loaded level and keeps it there while the level
 * scrolls. The editor UID is what crosses the network: local_construct and netSerializeState both
 * resolve it through findEditorCrystal into editorObject, which tick and netPostReplicate then
 * read. The crystal's place is worked out locally from the look point, while the server alone
 * decides when it goes.
 */
#include "game/enemies/Crystal.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/net/ReceivedPacket.h"
#include "game/enemies/CrystalPlacement.h"
#include "game/enemies/CrystalRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/RailMark.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"

OQA_IMPLEMENT_HASHED_CLASS(Crystal, 0x38389d22u, OQA_PARENT(CrystalBase), OQA_LINK_FACTORY(Crystal))

Crystal::Crystal() {
    pointsPerStage = 2500;
    points = 25000;
}

Renderable* Crystal::findEditorCrystal(int32_t uid) {
    return asEnemyPlacement<CrystalPlacement>(enemyMiscEditorObject(uid));
}

void Crystal::local_construct(ReceivedPacket* from, int32_t uid) {
    Renderable* editor = findEditorCrystal(uid);
    if (!editor) {
        if (ReceivedPacket::refuse(from, L"a crystal's editor UID is not in the level")) return;
        OQA_FATAL(L"Cannot find editor UID %d", uid);
        return;
    }
    CrystalBase::local_construct(from);
    editorObject.set(editor);
}

void Crystal::netPostReplicate() {
    EnemyDamageStage::netPostReplicate();
    const Renderable* editor = editorObject.get();
    if (!editor) return;
    setTransform(nullptr, nullptr, &editor->rotation, &editor->scale, nullptr);
    crystalVisual.color = editor->color;
}

void Crystal::tick(double time, double delta) {
    Renderable* editor = editorObject.get();
    if (Vector look; editor && enemyLevelLookPoint(&look)) {
        // Level place minus look point: an editor x of 1200 with the look point at 1000 puts the
        // crystal at 200. Without a look point it keeps its last position.
        const Vector at = editor->position - look;
        setTransform(nullptr, &at, nullptr, nullptr, nullptr);
    }
    // Runs after the move, so updateLook copies the new transform into crystalVisual before the
    // visibility test below.
    CrystalBase::tick(time, delta);
    serverOnly([&] {
        // The level went: nothing to follow.
        if (!editor) {
            bDestroyRequested = true;
            return;
        }
        crystalVisual.calcVisibility();
        // A crystal may start outside the screen, so being out of view counts only once bSeen is
        // set.
        if (crystalVisual.bVisible) {
            bSeen = true;
        } else if (bSeen) {
            bDestroyRequested = true;
            return;
        }
        const auto* placement = dynamic_cast<const CrystalPlacement*>(editor);
        const RailMark* mark = placement ? placement->crystalDisappearMark() : nullptr;
        // A mark of length 0 does not remove the crystal, even when reached.
        if (mark && mark->markLength() > 0.0f && mark->isReached()) bDestroyRequested = true;
    });
}

void Crystal::netSerializeState(Packet& packet) {
    EnemyDamageStage::netSerializeState(packet);
    int32_t uid = enemyEditorUID(editorObject.get());
    packet.doInt(&uid);
    if (packet.bWriting || packet.hasError()) return;
    Renderable* editor = findEditorCrystal(uid);
    if (!editor) {
        packet.setError(L"A crystal's editor UID is not in the level.");
        return;
    }
    editorObject.set(editor);
}
