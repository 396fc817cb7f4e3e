#include "game/level/EditorCavePlant.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/core/property/PropertyUColor.h"
#include "engine/gfx/Quad.h"
#include "game/enemies/CavePlant.h"
#include "game/enemies/CavePlantRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/level/EditorBezierPath.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorCavePlant, 0xf1d85725u, OQA_PARENT(SceneryObject), OQA_LINK_FACTORY(EditorCavePlant))

EditorCavePlant::EditorCavePlant() = default;

EditorCavePlant::~EditorCavePlant() = default;

void EditorCavePlant::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyPointer(L"pRefQuad", Property::PROPERTY_RESOURCE,
                                               reinterpret_cast<OqaBase**>(&pRefQuad), &Quad::classRecord));
    container->appendChild(new PropertyReference<EditorBezierPath>(L"pBezier", 0, &pBezier));
    container->appendChild(new PropertyFloat(L"overallScaling", 0, &overallScaling));
    container->appendChild(new PropertyUColor(L"fruitColor", 0, &fruitColor));
    container->appendChild(new PropertyInt(L"randomSeed", 0, &randomSeed));
}

std::wstring EditorCavePlant::checkLoaded() {
    if (!pBezier.get()) return L"cave plant without a stem path";
    return SceneryObject::checkLoaded();
}

Vector EditorCavePlant::getRefQuadHalfHeight() {
    if (!pBezier.get()) return Vector(0.0f, 0.0f, 0.0f);
    const float width = pRefQuad ? pRefQuad->size.width : 0.0f;
    return local2world(Vector(0.5f * width, 0.0f, 0.0f));
}

float EditorCavePlant::getPathEnd() const {
    const EditorBezierPath* path = pBezier.get();
    if (!path || path->totalLength <= 0.0f) return 0.0f;
    float heading = 0.0f;
    path->evaluateFraction(1.0f, &heading, false, false);
    return heading;
}

OqaBase* EditorCavePlant::spawnInGameObject(int32_t* spawnIndex) {
    if (!pBezier.get()) oqaAssertFailed(L"Assertion failed.", "pBezier!=NULL", __func__, __FILE__, __LINE__);
    const int32_t uid = editorObjectUID;
    CavePlant* plant = createInOrder<CavePlant>(new CavePlant(), nullptr,
                                                [uid](CavePlant* p) { CavePlantConstructRPC::send(p, uid); });
    if (plant) runtime_addSpawnedObject(spawnIndex ? *spawnIndex : 0, plant);
    return plant;
}

OqaBase* EditorCavePlant::getSpawnedObjectList() {
    const PlayField* field = GameObject::playField();
    return field ? field->getLayer(LAYER_ENEMIES) : nullptr;
}
