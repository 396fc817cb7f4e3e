#include "game/level/EditorCameraRailNode.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyFloat.h"
#include "game/level/EditorLevel.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorCameraRailNode, 0x1d0b6cbeu, OQA_PARENT(A99Object),
                           OQA_LINK_FACTORY(EditorCameraRailNode))

EditorCameraRailNode::EditorCameraRailNode() { editorSkin = lookUpEditorSkin(L"editor_icons:3"); }

EditorCameraRailNode::~EditorCameraRailNode() = default;

float EditorCameraRailNode::getAccelerationDistance() const {
    const float v = cameraSpeed;
    const float a = cameraAcceleration;
    if (a <= 0.0f) return 0.0f;
    const float t = v / a;
    return v * t - 0.5f * a * t * t;
}

std::wstring EditorCameraRailNode::checkLoaded() {
    if (!(cameraSpeed > 0.0f)) return L"rail speed not above 0";
    if (!(cameraAcceleration > 0.0f)) return L"rail acceleration not above 0";
    OqaBase* next = static_cast<OqaBase*>(this->next);
    if (next && next->getRuntimeClass()->isDerivedFrom(&EditorCameraRailNode::classRecord) &&
        static_cast<EditorCameraRailNode*>(next)->position == position)
        return L"two consecutive rail nodes at one point";
    return L"";
}

void EditorCameraRailNode::render() { EditorObject::render(); }

void EditorCameraRailNode::netPostReplicate() {
    EditorObject::netPostReplicate();
    if (isEditing()) pHomeList.set(EditorLevel::theLevel->cameraRailNodeList.get());
}

void EditorCameraRailNode::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyEnum<int32_t>(L"nodeType", 0, &nodeType, 3));
    container->appendChild(new PropertyFloat(L"cameraSpeed", 0, &cameraSpeed));
    container->appendChild(new PropertyFloat(L"cameraAcceleration", 0, &cameraAcceleration));
    container->appendChild(new PropertyFloat(L"cameraZoomFactor", 0, &cameraZoomFactor));
    container->appendChild(new PropertyFloat(L"cameraZoomTimeFactor", 0, &cameraZoomTimeFactor));
    container->appendChild(new PropertyFloat(L"directionOfTravel", 0, &directionOfTravel));
}
