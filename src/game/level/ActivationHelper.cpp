/*
 * Decides whether the camera's distance along the rail has passed a stored length, and draws that
 * point for the level editor. The game asks through isReached, which adds the disabled flag to the
 * comparison with the play field's rail distance. Drawing uses the same length, turned into a
 * position by the current level.
 */
#include "game/level/ActivationHelper.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/gfx/Renderable.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayField.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/LevelEditor.h"

OQA_IMPLEMENT_HASHED_CLASS(ActivationHelper, 0x985d135cu, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(ActivationHelper))

ActivationHelper::ActivationHelper() = default;

ActivationHelper::~ActivationHelper() = default;

void ActivationHelper::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    container->appendChild(new PropertyFloat(L"activationLength", 0, &activationLength));
}

void ActivationHelper::draw(const Renderable* owner) const {
    EditorLevel* level = EditorLevel::theLevel;
    // A length of 0 counts as unset and draws nothing; the level is used only past this test.
    if (!EditorObject::isEditing() || !owner || activationLength == 0.0f) return;
    const Vector rp = level->getCameraRailPosition(activationLength);
    EditorObject::drawLine(0xff0000ffu, 0u, owner->position, rp);
    if (EditorObject::getEditor()->inspectedObject() == this) EditorRailSpawner::drawScreenArea(rp);
}

// Strictly greater: at a length of 50, distance 50 is not yet activated.
bool ActivationHelper::isActivated(float railDistance) const { return railDistance > activationLength; }

bool ActivationHelper::isActivated() const {
    const PlayField* field = GameObject::playField();
    return field && isActivated(field->getRailDistance());
}

bool ActivationHelper::isReached() const { return !bDisabled && isActivated(); }
