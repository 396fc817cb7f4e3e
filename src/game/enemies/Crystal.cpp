#include "game/enemies/Crystal.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "game/enemies/CrystalRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/level/ActivationHelper.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorLevel.h"

OQA_IMPLEMENT_HASHED_CLASS(Crystal, 0x38389d22u, OQA_PARENT(CrystalBase), OQA_LINK_FACTORY(Crystal))

Crystal::Crystal() {
    pointsPerStage = 2500;
    points = 25000;
}

EditorCrystal* Crystal::findEditorCrystal(EditorLevel* level, int32_t uid) {
    return static_cast<EditorCrystal*>(
        enemyEditorObject(level ? level->miscList.get() : nullptr, uid, &EditorCrystal::classRecord));
}

void Crystal::local_construct(int32_t uid) {
    EditorCrystal* editor = findEditorCrystal(enemySceneryLevel(), uid);
    if (!editor) {
        if (RemoteCallRole::refuseFromPeer(L"a crystal's editor UID is not in the level")) return;
        OQA_FATAL(L"Cannot find editor UID %d", uid);
        return;
    }
    CrystalBase::local_construct();
    editorObject.set(editor);
}

void Crystal::netPostReplicate() {
    EnemyDamageStage::netPostReplicate();
    const EditorCrystal* editor = editorObject.get();
    if (!editor) return;
    setTransform(nullptr, nullptr, &editor->rotation, &editor->scale, nullptr);
    crystalVisual.color = editor->color;
}

void Crystal::tick(double time, double delta) {
    EditorCrystal* editor = editorObject.get();
    EditorLevel* level = enemySceneryLevel();
    if (editor && level) {
        const Vector at = editor->position - level->getLookPoint();
        setTransform(nullptr, &at, nullptr, nullptr, nullptr);
    }
    CrystalBase::tick(time, delta);
    serverOnly([&] {
        // The level went: nothing to follow.
        if (!editor) {
            bDestroyRequested = true;
            return;
        }
        crystalVisual.calcVisibility();
        if (crystalVisual.bVisible) {
            bSeen = true;
        } else if (bSeen) {
            bDestroyRequested = true;
            return;
        }
        const ActivationHelper* mark = editor->disappearRail.get();
        if (mark && mark->activationLength > 0.0f && mark->isReached()) bDestroyRequested = true;
    });
}

void Crystal::netSerializeState(Packet& packet) {
    EnemyDamageStage::netSerializeState(packet);
    int32_t uid = EditorLevel::editorUIDOf(editorObject.get());
    packet.doInt(&uid);
    if (packet.bWriting || packet.hasError()) return;
    EditorCrystal* editor = findEditorCrystal(enemySceneryLevel(), uid);
    if (!editor) {
        packet.setError(L"A crystal's editor UID is not in the level.");
        return;
    }
    editorObject.set(editor);
}
