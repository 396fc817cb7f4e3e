/*
 * Carries an edited delay in seconds from the property list to a new NavDelay and shows it as a
 * note while editing.
 */
#include "game/level/EditorNavDelay.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavDelay, 0x5a6a459bu, OQA_PARENT(EditorNavCommand), OQA_LINK_FACTORY(EditorNavDelay))

EditorNavDelay::EditorNavDelay() { editorSkin = lookUpEditorSkin(L"editor_icons:15"); }

EditorNavDelay::~EditorNavDelay() = default;

void EditorNavDelay::addPropertiesTo(PropertyContainer* container) {
    EditorNavCommand::addPropertiesTo(container);
    container->appendChild(new PropertyDouble(L"delay", 0, &delay));
}

OqaBase* EditorNavDelay::spawnInGameNavCommandPartial(int32_t* spawnIndex) {
    // The base sends its duration after this construct call: with delay 1.0 and duration 2.5 the
    // command first gets 1.0, then 2.5.
    return spawnRecorded(new NavDelay(), spawnIndex, [&](NavDelay* c) { NavDelayConstructRPC::send(c, delay); });
}

void EditorNavDelay::render() {
    EditorNavCommand::render();
    // Three decimals are shown, so 1.5 reads "1.500 sec".
    if (isEditing()) drawNote(formatString(L"%.3lf sec", delay), position);
}
