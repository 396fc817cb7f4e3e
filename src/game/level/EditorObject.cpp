#include "game/level/EditorObject.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/Skin.h"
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

void EditorObject::drawLine(uint32_t colorA, uint32_t colorB, const Vector& from, const Vector& to) {
    Rect(from.x, from.y, to.x, to.y).drawLine(colorA, colorB);
}

void EditorObject::drawArrow(uint32_t colorA, uint32_t colorB, const Vector& from, const Vector& to) {
    drawLine(colorA, colorB, from, to);
    // The head at the midpoint, its two strokes from (-10, +-5) in the arrow's frame.
    const Vector mid((from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f, (from.z + to.z) / 2.0f);
    const float angle = std::atan2(to.y - from.y, to.x - from.x);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (const float side : {5.0f, -5.0f}) {
        const Vector tail(mid.x - 10.0f * c - side * s, mid.y - 10.0f * s + side * c, mid.z);
        drawLine(colorA, 0u, tail, mid);
    }
}

namespace {
// A skin drawn once through a renderable that lives for the call.
void drawEditorSkin(const wchar_t* name, uint32_t color, const Vector& at, float factor) {
    Skin* skin = OQA && OQA->pResourceManager ? static_cast<Skin*>(OQA->pResourceManager->find(name, true)) : nullptr;
    if (!skin) return;
    Renderable mark;
    mark.bSkipVisibility = true;
    mark.pSkin = skin;
    mark.color = color;
    mark.position = at;
    mark.scale = Vector(factor, factor, 1.0f);
    mark.updateVisuals();
    mark.render();
    mark.pSkin = nullptr;
}
}  // namespace

void EditorObject::drawCircle(uint32_t color, const Vector& centre, float radius) {
    Skin* skin = OQA && OQA->pResourceManager
                     ? static_cast<Skin*>(OQA->pResourceManager->find(L"editor_circle:0", true))
                     : nullptr;
    const float width = skin && skin->size.width > 0.0f ? skin->size.width : 1.0f;
    drawEditorSkin(L"editor_circle:0", color, centre, 2.0f * radius / width);
}

void EditorObject::drawCross(uint32_t color, const Vector& at) { drawEditorSkin(L"editor_x:0", color, at, 1.0f); }
