#pragma once
// A path move whose in-game command also shapes a formation grid laid along
// its path: an off-centre and a squeeze curve over the path.
#include <cstdint>

#include "game/level/EditorNavGotoBezier.h"

class EditorNavGotoBezierOffset : public EditorNavGotoBezier {
    OQA_DECLARE_CLASS();

public:
    float offCenterStart = 0.0f;
    float offCenterStop = 0.0f;
    // Curve kinds 0 to 17; 0: none.
    int32_t offCenterInterpolation = 0;
    float squeezeStart = 1.0f;
    float squeezeStop = 1.0f;
    int32_t squeezeInterpolation = 0;

    // editorSkin "editor_icons:13".
    EditorNavGotoBezierOffset();
    ~EditorNavGotoBezierOffset() override;

    // After the path move's: the six values, in field order.
    void addPropertiesTo(PropertyContainer* container) override;
    // A NavGotoBezierOffset holding the six values.
    NavGotoBezier* createInGameCommand() override;
};
