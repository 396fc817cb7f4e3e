/*
 * Builds a path that carries a quad picture and keeps its strip skin in step with the settings.
 * Construction stores the picture and lays two vertices. Replication then creates the skin, and
 * the late step fills it through applySkinSettings, which also runs after each edit. The settings
 * live in the strip, so a replaced skin can be filled again from them.
 */
#include "game/level/EditorBezierStrip.h"

#include <cmath>

#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertyRPCBase.h"
#include "engine/gfx/Quad.h"
#include "game/level/EditorBezierStripRPCs.h"
#include "game/level/EditorLevel.h"
#include "game/paths/BezierStripSkin.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorBezierStrip, 0xa4326765u, OQA_PARENT(EditorBezierPath),
                           OQA_LINK_FACTORY(EditorBezierStrip))

void addPropertyTo(StripQuadArgument* field, PropertyContainer* container, const std::wstring& name) {
    container->appendChild(new PropertyPointer(name, Property::PROPERTY_RESOURCE, &field->value, &Quad::classRecord));
}

EditorBezierStrip::EditorBezierStrip() { bOwnsSkin = true; }

EditorBezierStrip::~EditorBezierStrip() = default;

void EditorBezierStrip::construct(Quad* quad) { StripConstructRPC::send(this, StripQuadArgument(quad)); }

void EditorBezierStrip::local_construct(ReceivedPacket* from, Quad* quad) {
    EditorObject::local_construct(from);
    // Without a level the strip stays without picture and vertices from this call.
    if (!EditorLevel::theLevel) return;
    pRefQuad = quad;
    // A quad 64 wide gives vertices at x = -32 and 32. Without a quad both land on 0, leaving a
    // segment of zero length.
    const float w = quad ? quad->size.width : 0.0f;
    addVertex(Vector(-w / 2.0f, 0.0f, 0.0f));
    addVertex(Vector(w / 2.0f, 0.0f, 0.0f));
}

void EditorBezierStrip::applySkinSettings() {
    // The cast yields null for a missing skin or one of another type, and then nothing is applied
    // or updated.
    auto* skin = dynamic_cast<BezierStripSkin*>(pSkin);
    if (!skin) return;
    skin->setDeformSegments(deformSegments);
    skin->setSkinMap1to1(bSkinMap1to1);
    skin->setRefQuad(pRefQuad);
    skin->setSkinThicknessScale(skinThicknessScale);
    skin->setSkinBulge(skinBulge);
    skin->setSkinOffcenter(skinOffcenter);
    updateVisuals();
}

void EditorBezierStrip::netPostReplicate() {
    EditorBezierPath::netPostReplicate();
    // The old skin goes before pSkin is overwritten, or its pointer would be lost. The new one
    // gets its settings in netPostReplicateLate.
    deleteSkin();
    pSkin = new BezierStripSkin(this);
    bOwnsSkin = true;
    updateVisuals();
}

void EditorBezierStrip::netPostReplicateLate() {
    EditorBezierPath::netPostReplicateLate();
    applySkinSettings();
}

void EditorBezierStrip::onEdited() {
    // The path's part comes first because it recomputes totalLength, which the skin should find up
    // to date.
    EditorBezierPath::onEdited();
    applySkinSettings();
}

// Returns the field's address, so a caller can replace the picture directly. The skin learns of it
// at the next applySkinSettings. A null resourceClass is accepted.
OqaBase** EditorBezierStrip::getEditableResource(RuntimeClass** resourceClass) {
    if (resourceClass) *resourceClass = &Quad::classRecord;
    return reinterpret_cast<OqaBase**>(&pRefQuad);
}

void EditorBezierStrip::addPropertiesTo(PropertyContainer* container) {
    EditorBezierPath::addPropertiesTo(container);
    container->appendChild(new PropertyPointer(L"pRefQuad", Property::PROPERTY_RESOURCE,
                                               reinterpret_cast<OqaBase**>(&pRefQuad), &Quad::classRecord));
    container->appendChild(new PropertyInt(L"deformSegments", 0, &deformSegments));
    container->appendChild(new PropertyBool(L"bSkinMap1to1", 0, &bSkinMap1to1));
    container->appendChild(new PropertyFloat(L"skinThicknessScale", 0, &skinThicknessScale));
    container->appendChild(new PropertyFloat(L"skinBulge", 0, &skinBulge));
    container->appendChild(new PropertyFloat(L"skinOffcenter", 0, &skinOffcenter));
    container->appendChild(new PropertyRPC<StripConstructRPC>(L"construct", Property::PROPERTY_CONSTRUCTOR, this));
}

std::wstring EditorBezierStrip::restoreLoaded(bool bForPlay) {
    // The skin takes fewer than one column as one; more than the cap is refused.
    if (deformSegments > MAX_LOADED_COLUMNS) return L"strip with too many columns";
    return EditorBezierPath::restoreLoaded(bForPlay);
}
