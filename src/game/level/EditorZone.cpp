/*
 * Marks a circular area in a level and announces it with a strip on clients. While editing, render
 * draws the circle and handleEvent resizes it through pointerDistance, which is static so that
 * other objects can use the same key. In play, spawnInGameObject converts the position to
 * play-field coordinates and adds the strip that bIsSafeZone selects.
 */
#include "game/level/EditorZone.h"

#include <cmath>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Context.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/framework/PlayField.h"
#include "game/level/EditorLevel.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorZone, 0x5bb1cfb9u, OQA_PARENT(A99Object), OQA_LINK_FACTORY(EditorZone))

EditorZone::EditorZone() = default;

EditorZone::~EditorZone() = default;

void EditorZone::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyFloat(L"zoneRadius", 0, &zoneRadius));
    container->appendChild(new PropertyBool(L"bIsSafeZone", 0, &bIsSafeZone));
}

void EditorZone::render() {
    EditorObject::render();
    if (isEditing()) drawCircle(bIsSafeZone ? 0xff00ff00u : 0xff0080ffu, position, zoneRadius);
}

bool EditorZone::pointerDistance(Renderable* object, Event* event, float* distance) {
    const OqaInput* input = OQA ? OQA->pInput : nullptr;
    // Any modifier rejects the key, so combinations with E still reach EditorObject's handler.
    if (event->type != EVENT_KEY || !isEditing() || !input || !input->isKeyPressed(DIK_E) || input->modifierState != 0)
        return false;
    const Context* context = object->findContext();
    if (!context) return false;
    // The distance is written only on success, so a refused event leaves the radius alone. A
    // pointer 3 right of and 4 above the object, at equal depth, gives 5.
    const Vector d = context->pointerPos - object->position;
    *distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return true;
}

bool EditorZone::handleEvent(Event* event) {
    if (pointerDistance(this, event, &zoneRadius)) return true;
    return EditorObject::handleEvent(event);
}

OqaBase* EditorZone::spawnInGameObject(int32_t*) {
    clientOnly([&] {
        const PlayField* field = PlayField::getCurrent();
        const EditorLevel* level = field ? field->getSceneryLevel() : nullptr;
        Context* playfield = field ? field->getPlayfieldContext() : nullptr;
        OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_BACK) : nullptr;
        // Without a level, context or layer no strip is made, and the caller sees no difference.
        if (!level || !playfield || !layer) return;
        const Vector p = playfield->convertPointFrom(level, position.x, position.y, position.z);
        // Truncation goes towards zero: 10.7 becomes 10 and -10.7 becomes -10. The depth is passed
        // separately, as the zone's own z rather than the converted one.
        const Vector at(std::trunc(p.x), std::trunc(p.y), 0.0f);
        if (bIsSafeZone)
            layer->appendChild(new SafeZoneStrip(at, position.z, zoneRadius));
        else
            layer->appendChild(new DangerZoneStrip(at, position.z, zoneRadius));
    });
    return nullptr;
}
