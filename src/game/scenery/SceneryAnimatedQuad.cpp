/*
 * Animates a corona skin over a resource picture, splitting the work between ticking and drawing.
 * A visible tick stores the rim's phase and sets bCoronaDue; render and getDrawnBoxes then call
 * layOutCorona, which does the vertex work once and clears the flag. Replication replaces the
 * skin, and an edit gives the present skin its picture again, both ending with the rim at phase 0.
 */
#include "game/scenery/SceneryAnimatedQuad.h"

#include "app/Global.h"
#include "app/GodCoronaSkin.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/gfx/Quad.h"

OQA_IMPLEMENT_HASHED_CLASS(SceneryAnimatedQuad, 0xa683be95u, OQA_PARENT(SceneryObject),
                           OQA_LINK_FACTORY(SceneryAnimatedQuad))

SceneryAnimatedQuad::SceneryAnimatedQuad() {
    if (OQA && OQA->pResourceManager)
        pRefQuad = static_cast<Quad*>(OQA->pResourceManager->find(L"vantrelle:0", true));
    // The skin is always the object's own: no generic skin property.
    bOwnsSkin = true;
}

SceneryAnimatedQuad::~SceneryAnimatedQuad() = default;

GodCoronaSkin* SceneryAnimatedQuad::getCorona() const { return dynamic_cast<GodCoronaSkin*>(pSkin); }

// Drops any phase still waiting, so that the next draw does not lay an old tick's rim over the one
// at rest.
void SceneryAnimatedQuad::refreshCorona() {
    bCoronaDue = false;
    GodCoronaSkin* corona = getCorona();
    if (corona && pRefQuad && pRefQuad->pTexture) {
        corona->setTexture(pRefQuad);
        corona->animate(0.0f);
    }
    updateVisuals();
}

void SceneryAnimatedQuad::layOutCorona() {
    if (!bCoronaDue) return;
    // Cleared before the checks: however often the object is drawn or measured between two ticks,
    // the rim is laid out at most once.
    bCoronaDue = false;
    GodCoronaSkin* corona = getCorona();
    if (corona && pRefQuad && pRefQuad->pTexture) corona->animate(coronaPhase);
}

void SceneryAnimatedQuad::netPostReplicate() {
    SceneryObject::netPostReplicate();
    deleteSkin();
    pSkin = new GodCoronaSkin(SHARDS);
    bOwnsSkin = true;
    updateVisuals();
    refreshCorona();
}

void SceneryAnimatedQuad::onEdited() {
    SceneryObject::onEdited();
    refreshCorona();
}

void SceneryAnimatedQuad::addPropertiesTo(PropertyContainer* container) {
    SceneryObject::addPropertiesTo(container);
    container->appendChild(new PropertyPointer(L"pRefQuad", Property::PROPERTY_RESOURCE,
                                               reinterpret_cast<OqaBase**>(&pRefQuad), &Quad::classRecord));
    container->appendChild(new PropertyFloat(L"rotationRate", 0, &rotationRate));
    container->appendChild(new PropertyDouble(L"timeFactor", 0, &timeFactor));
}

// The phase comes from the absolute time, while the turn adds up per tick. After a hidden spell
// the rim therefore jumps to the current time, but the rotation goes on from where it stopped. At
// time 10 with timeFactor 0.5 the phase is 5.
void SceneryAnimatedQuad::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    if (!bVisible) return;
    coronaPhase = static_cast<float>(time * timeFactor);
    bCoronaDue = true;
    if (rotationRate != 0.0f) {
        rotation.z = static_cast<float>(static_cast<double>(rotation.z) + static_cast<double>(rotationRate) * delta);
        updateVisuals();
    }
}

// Brings the rim up to date first, so the box fits what the next draw shows. False means that no
// box was added.
bool SceneryAnimatedQuad::getDrawnBoxes(const Camera*, std::vector<DrawnBox>* boxes) {
    layOutCorona();
    const GodCoronaSkin* corona = getCorona();
    if (!corona || !drawsOnlyItsSkin() || !corona->vertexBuffer.data) return false;
    DrawnBox box;
    emptyBox(&box.low, &box.high);
    const Vertex* v = corona->vertexBuffer.data;
    for (int32_t i = 0; i < corona->vertexBuffer.vertexCount; ++i)
        growBox(Vector(v[i].x, v[i].y, v[i].z), &box.low, &box.high);
    boxes->push_back(box);
    return true;
}

void SceneryAnimatedQuad::render() {
    if (!isHighDetail()) return;
    layOutCorona();
    SceneryObject::render();
}
