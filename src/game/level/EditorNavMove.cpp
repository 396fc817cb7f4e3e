/*
 * Lists the timing values that every kind of move shares, after those of the navigation command.
 */
#include "game/level/EditorNavMove.h"

#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyFloat.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavMove, 0x21c6f9a5u, OQA_PARENT(EditorNavCommand), OQA_LINK_FACTORY(EditorNavMove))

EditorNavMove::EditorNavMove() = default;

EditorNavMove::~EditorNavMove() = default;

void EditorNavMove::addPropertiesTo(PropertyContainer* container) {
    EditorNavCommand::addPropertiesTo(container);
    // With bTimeBased set, 0.25 takes four seconds whatever the length; without it, 0.25 is a
    // quarter of a world unit per second.
    container->appendChild(new PropertyFloat(L"speed", 0, &speed));
    container->appendChild(new PropertyBool(L"bTimeBased", 0, &bTimeBased));
    container->appendChild(new PropertyEnum<int32_t>(L"curveEasing", 0, &curveEasing, NUM_INFLUENCE_CURVES));
}
