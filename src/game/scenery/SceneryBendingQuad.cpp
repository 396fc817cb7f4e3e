/*
 * Bends a picture by rebuilding its mesh from a resting arc plus a list of travelling impulses.
 * addBendImpulse appends to the list, tick moves the impulses on and deletes finished ones, and
 * rebuild turns what is left into column shapes. Replication makes the mesh, so until then rebuild
 * returns without doing anything. Edits and editor drags change only the resting values, which the
 * next rebuild picks up.
 */
#include "game/scenery/SceneryBendingQuad.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/paths/MeshSkin.h"
#include "game/scenery/SceneryBendingQuadRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(SceneryBendingQuad, 0x5dfb05fcu, OQA_PARENT(SceneryObject),
                           OQA_LINK_FACTORY(SceneryBendingQuad))

BendImpulse::BendImpulse(double rate_, float amount_) : rate(rate_), amount(amount_) {}

BendImpulse::~BendImpulse() = default;

SceneryBendingQuad::SceneryBendingQuad() {
    if (OQA && OQA->pResourceManager)
        pRefQuad = static_cast<Quad*>(OQA->pResourceManager->find(L"vantrelle:0", true));
    // The skin is always the object's own: no generic skin property.
    bOwnsSkin = true;
}

SceneryBendingQuad::~SceneryBendingQuad() = default;

MeshSkin* SceneryBendingQuad::getMesh() const { return dynamic_cast<MeshSkin*>(pSkin); }

void SceneryBendingQuad::netPostReplicate() {
    SceneryObject::netPostReplicate();
    deleteSkin();
    auto* mesh = new MeshSkin();
    if (isHighDetail()) {
        mesh->init(16, 4);
    } else {
        mesh->init(8, 2);
    }
    if (pRefQuad) {
        mesh->setFromQuad(pRefQuad, false, bMirrorSkin, false);
    } else {
        // Without a picture the lattice gets zero size, so it still exists for rebuild but covers
        // no area.
        mesh->setSize(0.0f, 0.0f);
    }
    pSkin = mesh;
    bOwnsSkin = true;
    rebuild();
}

void SceneryBendingQuad::onEdited() {
    SceneryObject::onEdited();
    rebuild();
}

void SceneryBendingQuad::addPropertiesTo(PropertyContainer* container) {
    SceneryObject::addPropertiesTo(container);
    container->appendChild(new PropertyPointer(L"pRefQuad", Property::PROPERTY_RESOURCE,
                                               reinterpret_cast<OqaBase**>(&pRefQuad), &Quad::classRecord));
    container->appendChild(new PropertyBool(L"bMirrorSkin", 0, &bMirrorSkin));
    container->appendChild(new PropertyFloat(L"baseBendAngle", 0, &baseBendAngle));
}

// Needs a picture. The call runs on every peer and arrives there in local_construct.
void SceneryBendingQuad::construct(Quad* picture) {
    OQA_ASSERT(picture != nullptr);
    SceneryBendingQuadConstructRPC::send(this, QuadResourceArg(picture));
}

void SceneryBendingQuad::local_construct(ReceivedPacket* from, QuadResourceArg picture) {
    // If the name was unknown here, pRefQuad keeps its earlier value, so the object still has a
    // picture when the constructor found its default.
    SceneryObject::local_construct(from);
    // A picture this peer does not know was logged by the reader.
    if (picture.quad) pRefQuad = picture.quad;
}

void SceneryBendingQuad::addBendImpulse(float amount, double rate) { impulses.appendChild(new BendImpulse(rate, amount)); }

void SceneryBendingQuad::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    BasicLink* link = impulses.firstChild;
    while (link) {
        // Read before the impulse can be deleted, since its own next pointer is gone afterwards.
        BasicLink* following = link->next;
        auto* impulse = static_cast<BendImpulse*>(link);
        if (isLive(impulse)) {
            // With rate 0.25 an impulse takes about four seconds to pass 1 and be deleted.
            impulse->progress = static_cast<float>(static_cast<double>(impulse->progress) + impulse->rate * delta);
            if (impulse->progress > 1.0f) {
                impulse->bDestroyRequested = true;
                delete impulse;
            }
        }
        link = following;
    }
    // Runs even with no impulses left, which returns the lattice to its resting shape after the
    // last one ends.
    rebuild();
}

// Starts from neutral columns each time; without the reset, the shapes of earlier ticks would stay
// in the mesh. The impulses are then applied in list order, and the arc is laid out last, over the
// finished column shapes.
void SceneryBendingQuad::rebuild() {
    MeshSkin* mesh = getMesh();
    if (!mesh || mesh->_knotsX < 2) return;
    mesh->setAllColumnScales(1.0f);
    mesh->clearColumnOffsets();
    for (BasicLink* link = impulses.firstChild; link; link = link->next) {
        auto* impulse = static_cast<BendImpulse*>(link);
        if (!isLive(impulse)) continue;
        // From a quarter before the root to a quarter past the tip.
        const float c = impulse->progress * 1.5f - 0.25f;
        // Progress 0, 0.5 and 1 put the centre at -0.25, 0.5 and 1.25. The impulse's amount sets
        // the bulge alone; the shift has a fixed strength of 0.1.
        mesh->applyBulge(c, 0.5f, impulse->amount, 0.0f, 0.25f, 1.0f, 1.0f);
        mesh->applyShift(c, 0.5f, 0.1f, 0.0f, 0.25f, 1.0f, 1.0f);
    }
    mesh->layoutArc(baseBendAngle);
    mesh->buildStripIndices();
    updateVisuals();
}

bool SceneryBendingQuad::handleEvent(Event* event) {
    OqaInput* input = OQA->pInput;
    // Only a level being edited is bent; in a game the drag goes to the base, which edits nothing.
    if (event->type == EVENT_POINTER_HELD && isEditing() && input && input->isKeyPressed(DIK_B) &&
        input->modifierState == 0) {
        Context* context = findContext();
        if (context) {
            const Vector& prev = context->prevPointerPos;
            const Vector& cur = context->pointerPos;
            // The bend changes by the angle the pointer has swept around position since its
            // previous place. Where atan2 jumps at the negative x axis, a step from 3.1 to -3.1
            // gives -6.2, which the remainder below turns into a small 0.083.
            const float a0 = std::atan2(prev.y - position.y, prev.x - position.x);
            const float a1 = std::atan2(cur.y - position.y, cur.x - position.x);
            float angle = baseBendAngle + (a1 - a0);
            // Into -pi..pi.
            angle = std::remainder(angle, TWO_PI);
            if (angle > PI) angle -= TWO_PI;
            baseBendAngle = angle;
        }
        // Sent and consumed even when no context was found and the angle stayed as it was.
        sendEvent(event->manager, EVENT_EDITED, this, this);
        return true;
    }
    return SceneryObject::handleEvent(event);
}
