/*
 * Gives the editor's navigation commands their shared half: common properties, the settings sent
 * after a spawn, and helpers for key linking and drawing. spawnInGameObject lets the kind create
 * its command through spawnInGameNavCommandPartial and only then sends formation, duration and
 * influence to the result. The formation must have spawned before the command does, since its
 * in-game enemy is looked up at that moment.
 */
#include "game/level/EditorNavCommand.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/gfx/Context.h"
#include "game/enemies/Enemy.h"
#include "game/framework/PlayField.h"
#include "game/level/EditorEnemy.h"
#include "game/level/EditorLevel.h"
#include "game/navigation/NavCommandRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavCommand, 0x6883c76bu, OQA_PARENT(A99Object), OQA_LINK_FACTORY(EditorNavCommand))

namespace {
constexpr int kNavCommandModCtrl = 2;
}  // namespace

EditorNavCommand::EditorNavCommand() = default;

EditorNavCommand::~EditorNavCommand() { pAttachedFormation.set(nullptr); }

void EditorNavCommand::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(
        new PropertyReference<EditorEnemy>(L"pAttachedFormation", Property::PROPERTY_RAW_POINTER, &pAttachedFormation));
    container->appendChild(new PropertyDouble(L"duration", 0, &duration));
    container->appendChild(
        new PropertyEnum<int32_t>(L"influenceInterpolation", 0, &influenceInterpolation, NUM_INFLUENCE_CURVES));
    container->appendChild(new PropertyFloat(L"influenceRate", 0, &influenceRate));
}

OqaBase* EditorNavCommand::spawnInGameObject(int32_t* spawnIndex) {
    // The kind goes first because it may rewrite *spawnIndex, as EditorNavGlueToGrid does when
    // counting in reverse; the formation lookup below reads the rewritten value.
    OqaBase* made = spawnInGameNavCommandPartial(spawnIndex);
    auto* command = dynamic_cast<NavCommand*>(made);
    // A refused command arrives as null, which fails the cast too and is returned as it came.
    if (!command) return made;
    if (EditorEnemy* formation = pAttachedFormation.get())
        if (auto* f = dynamic_cast<Enemy*>(formation->runtime_getSpawnedObject(spawnIndex ? *spawnIndex : 0)))
            NavSetAttachedFormationRPC::send(command, f);
    // A duration of 0 is a real setting and is sent; the default -1.0 sends nothing.
    if (duration >= 0.0) NavSetDurationRPC::send(command, duration);
    // The rate travels only with a curve: at curve 0 an edited influenceRate is not sent.
    if (influenceInterpolation != 0) NavSetInfluenceRPC::send(command, influenceInterpolation, influenceRate);
    return made;
}

OqaBase* EditorNavCommand::spawnInGameNavCommandPartial(int32_t*) {
    OQA_FATAL(L"Cannot create abstract in-game object.");
    return nullptr;
}

std::wstring EditorNavCommand::checkSettingsForPlay() { return L""; }

EditorObject* EditorNavCommand::linkKeyTarget(const Event* event, const RuntimeClass* required) {
    OqaInput* input = OQA ? OQA->pInput : nullptr;
    // A non-null input implies that OQA is set, so the lines below use it without another test.
    // The modifier state is compared for equality, not masked.
    if (event->type != EVENT_KEY || !isEditing() || !input || !input->isKeyDown(DIK_L) ||
        input->modifierState != kNavCommandModCtrl)
        return nullptr;
    OqaBase* under = OQA->pPointerEventManager ? OQA->pPointerEventManager->hoverObject.get() : nullptr;
    if (!under || !under->getRuntimeClass()->isDerivedFrom(required)) return nullptr;
    // The class test above is all that backs this cast, so required must be EditorObject's class
    // or one derived from it.
    return static_cast<EditorObject*>(under);
}

Vector EditorNavCommand::toPlayfield(const Vector& levelPoint) {
    const PlayField* field = PlayField::getCurrent();
    const EditorLevel* level = field ? field->getSceneryLevel() : nullptr;
    const Context* playfield = field ? field->getPlayfieldContext() : nullptr;
    if (!level || !playfield) return levelPoint;
    return playfield->convertPointFrom(level, levelPoint.x, levelPoint.y, levelPoint.z);
}

void EditorNavCommand::render() {
    EditorObject::render();
    if (!isEditing()) return;
    if (const EditorEnemy* formation = pAttachedFormation.get())
        drawDashedLine(0x40ffffffu, 0u, position, formation->position);
}
