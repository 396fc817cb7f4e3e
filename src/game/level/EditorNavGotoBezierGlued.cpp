/*
 * Adds three glue flags to the path move and hands them to its in-game command. The path, range
 * and easing stay with the base class, so nothing here touches them.
 */
#include "game/level/EditorNavGotoBezierGlued.h"

#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "game/navigation/NavGotoBezierGlued.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavGotoBezierGlued, 0x4c1ed2edu, OQA_PARENT(EditorNavGotoBezier),
                           OQA_LINK_FACTORY(EditorNavGotoBezierGlued))

EditorNavGotoBezierGlued::EditorNavGotoBezierGlued() { editorSkin = lookUpEditorSkin(L"editor_icons:21"); }

EditorNavGotoBezierGlued::~EditorNavGotoBezierGlued() = default;

void EditorNavGotoBezierGlued::addPropertiesTo(PropertyContainer* container) {
    EditorNavGotoBezier::addPropertiesTo(container);
    container->appendChild(new PropertyBool(L"bGlueFirstPoint", 0, &bGlueFirstPoint));
    container->appendChild(new PropertyBool(L"bGlueAllPoints", 0, &bGlueAllPoints));
    container->appendChild(new PropertyBool(L"bGlueLastPoint", 0, &bGlueLastPoint));
}

// The returned command carries only the flags and is not yet registered. A flag added to the class
// must be copied here as well as listed in addPropertiesTo, or the command keeps its own default.
NavGotoBezier* EditorNavGotoBezierGlued::createInGameCommand() {
    auto* command = new NavGotoBezierGlued();
    command->bGlueFirstPoint = bGlueFirstPoint;
    command->bGlueLastPoint = bGlueLastPoint;
    command->bGlueAllPoints = bGlueAllPoints;
    return command;
}
