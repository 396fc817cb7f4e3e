/*
 * Shows a crystal in the level editor and spawns the in-game one from it. The A key stores the
 * pointer's distance along the rail in the disappear mark, render draws that mark, and
 * crystalDisappearMark hands it out. The spawned crystal is told only the UID of this placement.
 */
#include "game/level/EditorCrystal.h"

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/gfx/Skin.h"
#include "game/enemies/Crystal.h"
#include "game/enemies/CrystalRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/level/ActivationHelper.h"
#include "game/level/LevelEditKeys.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorCrystal, 0xfafc8d09u, OQA_PARENT(A99Object), OQA_LINK_FACTORY(EditorCrystal))

EditorCrystal::EditorCrystal() {
    // Levels are read by tools without the game's pictures too: quietly none.
    if (OQA && OQA->pResourceManager)
        editorSkin = dynamic_cast<Skin*>(OQA->pResourceManager->find(L"crystal:0", false));
    pSkin = editorSkin;
}

EditorCrystal::~EditorCrystal() = default;

void EditorCrystal::render() {
    if (!isEditing()) return;
    A99Object::render();
    if (const ActivationHelper* mark = disappearRail.get()) mark->draw(this);
}

bool EditorCrystal::handleEvent(Event* event) {
    float distance = 0.0f;
    // Both conditions must hold, as distance is meaningful only when a rail distance was found;
    // otherwise the key goes on to A99Object.
    if (LevelEditKeys::plainKeyDown(event, DIK_A) && LevelEditKeys::pointerRailDistance(this, &distance)) {
        LevelEditKeys::railMark(this, &disappearRail)->activationLength = distance;
        return true;
    }
    return A99Object::handleEvent(event);
}

void EditorCrystal::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyReference<ActivationHelper>(L"disappearRail", 0, &disappearRail));
}

OqaBase* EditorCrystal::spawnInGameObject(int32_t* spawnIndex) {
    const int32_t uid = editorObjectUID;
    Crystal* crystal = createInOrder<Crystal>(new Crystal(), nullptr, [uid](Crystal* c) { CrystalConstructRPC::send(c, uid); });
    // Only a crystal that was really made is recorded, under index 0 when the caller gives none.
    if (crystal) runtime_addSpawnedObject(spawnIndex ? *spawnIndex : 0, crystal);
    return crystal;
}

OqaBase* EditorCrystal::getSpawnedObjectList() {
    const PlayField* field = GameObject::playField();
    return field ? field->getLayer(LAYER_ENEMIES) : nullptr;
}

// NULL as long as no mark has been set.
const RailMark* EditorCrystal::crystalDisappearMark() const { return disappearRail.get(); }
