/*
 * Makes the path move whose path stays in the scenery, by defaulting to the path's own vertices
 * and giving the command the path object's position.
 */
#include "game/level/EditorNavGotoBezierScenery.h"

#include "game/level/EditorBezierPath.h"
#include "game/navigation/NavGotoBezierScenery.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavGotoBezierScenery, 0xcefcc3b7u, OQA_PARENT(EditorNavGotoBezier),
                           OQA_LINK_FACTORY(EditorNavGotoBezierScenery))

EditorNavGotoBezierScenery::EditorNavGotoBezierScenery() {
    editorSkin = lookUpEditorSkin(L"editor_icons:21");
    bUseLocalCoordinates = true;
}

EditorNavGotoBezierScenery::~EditorNavGotoBezierScenery() = default;

NavGotoBezier* EditorNavGotoBezierScenery::createInGameCommand() {
    auto* command = new NavGotoBezierScenery();
    // Without a path the command's origin is left as constructed.
    if (const EditorBezierPath* path = pBezier.get()) command->pathOrigin = path->position;
    return command;
}
