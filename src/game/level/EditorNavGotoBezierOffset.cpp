/*
 * Extends the path move with two value ranges, off-centre and squeeze, each with a curve kind. The
 * values are edited as properties and copied into the in-game command when it is created, so a
 * later edit does not reach commands already made.
 */
#include "game/level/EditorNavGotoBezierOffset.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyFloat.h"
#include "game/navigation/NavGotoBezierOffset.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavGotoBezierOffset, 0x2c385389u, OQA_PARENT(EditorNavGotoBezier),
                           OQA_LINK_FACTORY(EditorNavGotoBezierOffset))

EditorNavGotoBezierOffset::EditorNavGotoBezierOffset() { editorSkin = lookUpEditorSkin(L"editor_icons:13"); }

EditorNavGotoBezierOffset::~EditorNavGotoBezierOffset() = default;

void EditorNavGotoBezierOffset::addPropertiesTo(PropertyContainer* container) {
    EditorNavGotoBezier::addPropertiesTo(container);
    container->appendChild(new PropertyFloat(L"offCenterStart", 0, &offCenterStart));
    container->appendChild(new PropertyFloat(L"offCenterStop", 0, &offCenterStop));
    // The count bounds the choice to kinds 0 to 17, the same set the squeeze uses.
    container->appendChild(
        new PropertyEnum<int32_t>(L"offCenterInterpolation", 0, &offCenterInterpolation, NUM_INFLUENCE_CURVES));
    container->appendChild(new PropertyFloat(L"squeezeStart", 0, &squeezeStart));
    container->appendChild(new PropertyFloat(L"squeezeStop", 0, &squeezeStop));
    container->appendChild(
        new PropertyEnum<int32_t>(L"squeezeInterpolation", 0, &squeezeInterpolation, NUM_INFLUENCE_CURVES));
}

// An untouched object hands over 0 and 0 for the off-centre, 1 and 1 for the squeeze, and kind 0,
// no curve, for both.
NavGotoBezier* EditorNavGotoBezierOffset::createInGameCommand() {
    // Plain fields: every peer runs the same spawn and writes them itself.
    auto* command = new NavGotoBezierOffset();
    command->offCenterStart = offCenterStart;
    command->offCenterStop = offCenterStop;
    command->offCenterInterpolation = offCenterInterpolation;
    command->squeezeStart = squeezeStart;
    command->squeezeStop = squeezeStop;
    command->squeezeInterpolation = squeezeInterpolation;
    return command;
}
