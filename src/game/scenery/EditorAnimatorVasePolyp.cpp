/*
 * Ties a bending scenery picture to a series of convulsions, from the level editor into play.
 * While editing, a link event stores the picture in pScenery, and render draws an arrow to it. The
 * property container exposes that link and the numbers that shape the series. At spawn time a
 * separate VasePolypConvulsion is created and announced to the peers with this object's editor
 * uid, then recorded here under its spawn index.
 */
#include "game/scenery/EditorAnimatorVasePolyp.h"

#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/level/LevelEditKeys.h"
#include "game/scenery/VasePolypConvulsion.h"
#include "game/scenery/VasePolypConvulsionRPCs.h"
#include "game/scenery/SceneryBendingQuad.h"
#include "game/framework/GameObject.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorAnimatorVasePolyp, 0xff07e8a5u, OQA_PARENT(A99Object),
                           OQA_LINK_FACTORY(EditorAnimatorVasePolyp))

EditorAnimatorVasePolyp::EditorAnimatorVasePolyp() { editorSkin = lookUpEditorSkin(L"editor_icons:22"); }

// Lets go of the scenery in the destructor body, while the members and the A99Object base still
// exist.
EditorAnimatorVasePolyp::~EditorAnimatorVasePolyp() { pScenery.set(nullptr); }

void EditorAnimatorVasePolyp::render() {
    A99Object::render();
    if (!isEditing()) return;
    if (const SceneryBendingQuad* scenery = pScenery.get())
        drawArrow(LevelEditKeys::SCENERY_LINK_ARROW_COLOR, LevelEditKeys::SCENERY_LINK_ARROW_COLOR, position,
                  scenery->position);
}

bool EditorAnimatorVasePolyp::handleEvent(Event* event) {
    if (auto* scenery =
            static_cast<SceneryBendingQuad*>(LevelEditKeys::linkTarget(event, &SceneryBendingQuad::classRecord))) {
        pScenery.set(scenery);
        // The link is stored before the event goes out, so a handler of EVENT_EDITED already sees
        // the new scenery.
        sendEvent(nullptr, EVENT_EDITED, this, nullptr);
        return true;
    }
    return A99Object::handleEvent(event);
}

void EditorAnimatorVasePolyp::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(
        new PropertyReference<SceneryBendingQuad>(L"pScenery", Property::PROPERTY_RAW_POINTER, &pScenery));
    container->appendChild(new PropertyInt(L"numConvulsions", 0, &numConvulsions));
    container->appendChild(new PropertyFloat(L"convulsionIntensity", 0, &convulsionIntensity));
    container->appendChild(new PropertyDouble(L"convulsionTimeFactor", 0, &convulsionTimeFactor));
    container->appendChild(new PropertyDouble(L"initialDelay", 0, &initialDelay));
    container->appendChild(new PropertyDouble(L"separationDelay", 0, &separationDelay));
}

// The remote call carries the new object and the editor uid, but none of the convulsion settings.
OqaBase* EditorAnimatorVasePolyp::spawnInGameObject(int32_t* spawnIndex) {
    const int32_t uid = editorObjectUID;
    VasePolypConvulsion* convulsion = createInOrder<VasePolypConvulsion>(
        new VasePolypConvulsion(), nullptr, [uid](VasePolypConvulsion* c) { VasePolypConvulsionConstructRPC::send(c, uid); });
    // A null spawnIndex counts as index 0. If no convulsion was made, nothing is recorded and the
    // caller gets null.
    if (convulsion) runtime_addSpawnedObject(spawnIndex ? *spawnIndex : 0, convulsion);
    return convulsion;
}

OqaBase* EditorAnimatorVasePolyp::getSpawnedObjectList() {
    const PlayField* field = GameObject::playField();
    return field ? field->getLayer(LAYER_WAVE_HELPERS) : nullptr;
}
