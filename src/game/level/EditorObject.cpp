#include "game/level/EditorObject.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyRPCBase.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "game/editor/ContextEditor.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObjectRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorObject, 0x31f2d51eu, OQA_PARENT(Renderable), OQA_LINK_FACTORY(EditorObject))

namespace {
constexpr int EVENT_CHANGED = 9;
}  // namespace

// The level being edited, as the assertions name it.
#define THELEVEL (EditorLevel::theLevel)

EditorObject::EditorObject() {
    if (isEditing()) editorObjectUID = EditorLevel::theLevel->editor->nextEditorObjectUID++;
}

EditorObject::~EditorObject() = default;

bool EditorObject::isEditing() { return EditorLevel::theLevel && EditorLevel::theLevel->editor; }

void EditorObject::render() { Renderable::render(); }

void EditorObject::netPostReplicate() {
    if (isEditing()) pHomeList.set(EditorLevel::theLevel->miscList.get());
}

void EditorObject::addPropertiesTo(PropertyContainer* container) {
    Renderable::addPropertiesTo(container);
    container->appendChild(new PropertyInt(L"editorObjectUID", Property::PROPERTY_READ_ONLY, &editorObjectUID));
    container->appendChild(new PropertyBool(L"bUndeletable", 0, &bUndeletable));
    container->appendChild(new PropertyBool(L"bUnduplicatable", 0, &bUnduplicatable));
    container->appendChild(
        new PropertyRPC<EditorObjectConstructRPC>(L"construct", Property::PROPERTY_CONSTRUCTOR, this));
}

void EditorObject::notify() {
    sendEvent(nullptr, EVENT_CHANGED, this, this);
    notifyReferrers();
}

void EditorObject::onEdited() { updateVisuals(); }

void EditorObject::moveBy(float dx, float dy, float dz) {
    position = Vector(position.x + dx, position.y + dy, position.z + dz);
    updateVisuals();
    onEdited();
}

void EditorObject::setRotation(float rx, float ry, float rz) {
    rotation = Vector(rx, ry, rz);
    updateVisuals();
    onEdited();
}

void EditorObject::setScale(float sx, float sy, float sz) {
    scale = Vector(sx, sy, sz);
    updateVisuals();
    onEdited();
}

std::wstring EditorObject::checkLoaded() { return L""; }

void EditorObject::local_construct() {
    // A call from a peer or a saved packet without a level being edited is refused.
    if (!THELEVEL && RemoteCallRole::refuseFromPeer(L"an editor object made without a level")) return;
    OQA_ASSERT(THELEVEL!=NULL);
}
