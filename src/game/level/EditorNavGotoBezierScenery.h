#pragma once
// A path move whose path stays at its place in the scrolling scenery: the
// command keeps the path's own vertices and the path object's position.
#include "game/level/EditorNavGotoBezier.h"

class EditorNavGotoBezierScenery : public EditorNavGotoBezier {
    OQA_DECLARE_CLASS();

public:
    // editorSkin "editor_icons:21"; the path's own vertices by default.
    EditorNavGotoBezierScenery();
    ~EditorNavGotoBezierScenery() override;

    // A NavGotoBezierScenery holding the path object's position.
    NavGotoBezier* createInGameCommand() override;
};
