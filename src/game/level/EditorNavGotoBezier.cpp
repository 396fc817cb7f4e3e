/*
 * Sends an enemy along a linked editor path. A spawn creates the in-game command, constructs it
 * with the movement settings, then gives it the path's style, the curve range and the easing, and
 * builds the path into the command itself. The link is set by property or by key, and must exist
 * before a spawn.
 */
#include "game/level/EditorNavGotoBezier.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "game/framework/CreateInOrder.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/LevelEditKeys.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavGotoBezier, 0x8203b826u, OQA_PARENT(EditorNavMove),
                           OQA_LINK_FACTORY(EditorNavGotoBezier))

EditorNavGotoBezier::EditorNavGotoBezier() { editorSkin = lookUpEditorSkin(L"editor_icons:7"); }

// Lets go of the path before the reference member itself is destroyed.
EditorNavGotoBezier::~EditorNavGotoBezier() { pBezier.set(nullptr); }

void EditorNavGotoBezier::addPropertiesTo(PropertyContainer* container) {
    EditorNavMove::addPropertiesTo(container);
    container->appendChild(
        new PropertyReference<EditorBezierPath>(L"pBezier", Property::PROPERTY_RAW_POINTER, &pBezier));
    container->appendChild(new PropertyBool(L"bUseLocalCoordinates", 0, &bUseLocalCoordinates));
    container->appendChild(new PropertyFloat(L"startCurveA", 0, &startCurveA));
    container->appendChild(new PropertyFloat(L"stopCurveA", 0, &stopCurveA));
}

// Only allocates; everything the command needs is sent by the two callbacks in the spawn below.
NavGotoBezier* EditorNavGotoBezier::createInGameCommand() { return new NavGotoBezier(); }

OqaBase* EditorNavGotoBezier::spawnInGameNavCommandPartial(int32_t* spawnIndex) {
    EditorBezierPath* path = pBezier.get();
    // The callbacks below use the path without another test. checkSettingsForPlay reports a
    // missing path earlier, as text.
    if (!path) oqaAssertFailed(L"Assertion failed.", "pBezier!=NULL", __func__, __FILE__, __LINE__);
    // Taken by value, so unlike the grid command this one leaves the caller's index as it was for
    // the base's formation lookup.
    const int32_t index = spawnIndex ? *spawnIndex : 0;
    NavGotoBezier* made = createInOrder<NavGotoBezier>(
        createInGameCommand(), nullptr, [&](NavGotoBezier* c) { NavMoveConstructRPC::send(c, speed, bTimeBased); },
        [&](NavGotoBezier* c) {
            // The path's evaluation style, the part of it to run, the easing.
            NavGotoBezierSetStyleRPC::send(c, path->style);
            NavGotoBezierSetCurveRangeRPC::send(c, startCurveA, stopCurveA);
            NavMoveSetCurveEasingRPC::send(c, curveEasing);
            // The command's own path: every peer builds it during the same spawn.
            int32_t pathIndex = index;
            // Works on the copy, so whatever happens to pathIndex, the command is still recorded
            // under the original index.
            path->buildBezierPath(pathIndex, c->path, bUseLocalCoordinates);
        });
    // A refused command is null and leaves no record.
    if (made) runtime_addSpawnedObject(index, made);
    return made;
}

std::wstring EditorNavGotoBezier::checkSettingsForPlay() {
    return pBezier.get() ? std::wstring() : std::wstring(L"goto command without pBezier");
}

void EditorNavGotoBezier::render() {
    EditorNavCommand::render();
    if (!isEditing()) return;
    if (const EditorBezierPath* path = pBezier.get())
        drawArrow(LevelEditKeys::PATH_LINK_ARROW_COLOR, 0u, position, path->position);
}

bool EditorNavGotoBezier::handleEvent(Event* event) {
    // Null for anything but the link key over a path, and such events go on to EditorObject. A
    // non-null result has passed the class test, which the cast below relies on.
    if (EditorObject* under = linkKeyTarget(event, &EditorBezierPath::classRecord)) {
        pBezier.set(static_cast<EditorBezierPath*>(under));
        // Sent after the link is set, so receivers already find the new path.
        sendEvent(nullptr, EVENT_EDITED, this, this);
        return true;
    }
    return EditorObject::handleEvent(event);
}
