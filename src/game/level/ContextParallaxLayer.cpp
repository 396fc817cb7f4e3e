/*
 * Draws a scenery layer's children, preceded in the editor by a veil over the visible area. When
 * the parent is a level that has planned its veils, the shared plan is asked before the children
 * and told after them, and the layer's own veil is drawn only if the plan did not take over.
 */
#include "game/level/ContextParallaxLayer.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Rect.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObject.h"
#include "game/level/LayerVeils.h"

OQA_IMPLEMENT_HASHED_CLASS(ContextParallaxLayer, 0xcaff5164u, OQA_PARENT(Context),
                           OQA_LINK_FACTORY(ContextParallaxLayer))

ContextParallaxLayer::ContextParallaxLayer() {
    if (pCamera) pCamera->bSnapToPixels = false;
}

ContextParallaxLayer::~ContextParallaxLayer() = default;

void ContextParallaxLayer::addPropertiesTo(PropertyContainer* container) {
    // Goes straight to OqaBase, so nothing that Context might add is listed.
    OqaBase::addPropertiesTo(container);
    PropertyContainer* scaling = new PropertyContainer(L"parallaxScaling", 0);
    scaling->appendChild(new PropertyFloat(L"x", 0, &parallaxScaling.x));
    scaling->appendChild(new PropertyFloat(L"y", 0, &parallaxScaling.y));
    container->appendChild(scaling);
}

void ContextParallaxLayer::renderContents() {
    // The level drawing this layer may have planned the veils together.
    LayerVeils* planned = nullptr;
    // The class test must come first, as the cast to EditorLevel is unchecked.
    if (parent && static_cast<OqaBase*>(parent)->getRuntimeClass()->isDerivedFrom(&EditorLevel::classRecord)) {
        LayerVeils& veils = static_cast<EditorLevel*>(parent)->layerVeils;
        if (veils.isPlanned()) planned = &veils;
    }
    if (EditorObject::isEditing() && pCamera && !(planned && planned->beforeLayer(*this))) {
        const Rect seen = pCamera->getVisibleRect(0.0f, pCamera->eye.x, pCamera->eye.y, pCamera->eye.z);
        seen.drawFilled(LayerVeils::veilColor(1));
    }
    Context::renderContents();
    // Told outside the editor too, whether or not beforeLayer was asked.
    if (planned) planned->afterLayer(*this);
}
