#include "game/level/ActivationHelper.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayField.h"

OQA_IMPLEMENT_HASHED_CLASS(ActivationHelper, 0x985d135cu, OQA_PARENT(A99Object), OQA_LINK_FACTORY(ActivationHelper))

ActivationHelper::ActivationHelper() = default;

ActivationHelper::~ActivationHelper() = default;

void ActivationHelper::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyFloat(L"activationLength", 0, &activationLength));
}

bool ActivationHelper::isActivated(float railDistance) const { return railDistance > activationLength; }

bool ActivationHelper::isActivated() const {
    const PlayField* field = GameObject::playField();
    return field && isActivated(field->getRailDistance());
}

bool ActivationHelper::isReached() const { return !bDisabled && isActivated(); }
