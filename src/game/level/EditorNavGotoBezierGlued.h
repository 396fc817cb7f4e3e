#pragma once
// A path move whose chosen knots keep their place in the scrolling scenery
// between the spawn and the start of the move.
#include "game/level/EditorNavGotoBezier.h"

class EditorNavGotoBezierGlued : public EditorNavGotoBezier {
    OQA_DECLARE_CLASS();

public:
    bool bGlueFirstPoint = true;
    bool bGlueLastPoint = false;
    bool bGlueAllPoints = false;

    // editorSkin "editor_icons:21".
    EditorNavGotoBezierGlued();
    ~EditorNavGotoBezierGlued() override;

    // After the path move's: "bGlueFirstPoint", "bGlueAllPoints", "bGlueLastPoint".
    void addPropertiesTo(PropertyContainer* container) override;
    // A NavGotoBezierGlued holding the three flags.
    NavGotoBezier* createInGameCommand() override;
};
