/*
 * Holds what placed enemies share: autofire settings, a link to a navigator, the editor keys and
 * the spawn sequence. Spawning asks the subclass for the in-game object through
 * spawnInGameEnemyPartial, then adds autofire and the navigator's entries to it. Before play,
 * checkForPlay tests single objects by their own settings and follows each rail trigger through
 * the enemies it spawns. That walk depends on subclasses reporting their inner enemies in
 * collectSpawnedEnemies.
 */
#include "game/level/EditorEnemy.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/gfx/Skin.h"
#include "game/enemies/Enemy.h"
#include "game/framework/PlayField.h"
#include "game/level/EditorEnemyGroup.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorNavCommand.h"
#include "game/level/EditorNavigator.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/LevelEditor.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemy, 0xca8772c5u, OQA_PARENT(A99Object), OQA_LINK_FACTORY(EditorEnemy))

int EditorEnemy::spawnDepth = 0;

namespace {
constexpr int kEnemyModCtrl = 2;
constexpr uint32_t kEnemyNavigatorLine = 0xffff00ffu;
constexpr float kEnemyNavigatorOffset = 32.0f;
}  // namespace

EditorEnemy::EditorEnemy() = default;

EditorEnemy::~EditorEnemy() { pNavigator.set(nullptr); }

void EditorEnemy::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyBool(L"bAffectsSpawnSequence", 0, &bAffectsSpawnSequence));
    container->appendChild(new PropertyDouble(L"autofire_minFireSeparation", 0, &autofire_minFireSeparation));
    container->appendChild(new PropertyDouble(L"autofire_maxFireSeparation", 0, &autofire_maxFireSeparation));
    container->appendChild(new PropertyDouble(L"autofire_firstFireSeparation", 0, &autofire_firstFireSeparation));
    container->appendChild(new PropertyInt(L"autofire_burstCount", 0, &autofire_burstCount));
    container->appendChild(new PropertyDouble(L"autofire_burstSeparation", 0, &autofire_burstSeparation));
    container->appendChild(new PropertyInt(L"autofire_autoAttackType", 0, &autofire_autoAttackType));
    container->appendChild(
        new PropertyReference<EditorNavigator>(L"pNavigator", Property::PROPERTY_RAW_POINTER, &pNavigator));
}

OqaBase* EditorEnemy::spawnInGameObject(int32_t* spawnIndex) {
    OqaBase* made = spawnInGameEnemyPartial(spawnIndex);
    auto* enemy = dynamic_cast<Enemy*>(made);
    // A result that is not an Enemy, NULL included, goes back as it is, without autofire or
    // navigator entries.
    if (!enemy) return made;
    // A minimum separation of 0 or less means that autofire is not set up at all, whatever the
    // other autofire fields say.
    if (autofire_minFireSeparation > 0.0)
        enemy->setAutofire(autofire_burstCount, autofire_autoAttackType, autofire_minFireSeparation,
                           autofire_maxFireSeparation, autofire_firstFireSeparation, autofire_burstSeparation);
    if (EditorNavigator* navigator = pNavigator.get()) navigator->appendNavigatorEntries(spawnIndex, this, enemy);
    return made;
}

// Subclasses that can spawn must override this, as the base version ends in a fatal error. The
// walk below reports a bare EditorEnemy in advance when a trigger reaches it.
OqaBase* EditorEnemy::spawnInGameEnemyPartial(int32_t*) {
    OQA_FATAL(L"Cannot create abstract in-game object.");
    return nullptr;
}

OqaBase* EditorEnemy::getSpawnedObjectList() {
    const PlayField* field = GameObject::playField();
    return field ? field->getLayer(LAYER_ENEMIES) : nullptr;
}

void EditorEnemy::setEditorPicture(const wchar_t* name) {
    Skin* skin = lookUpEditorSkin(name);
    // The visuals are refreshed only for a different skin, so setting the same picture repeatedly
    // costs just the lookup.
    if (skin == pSkin) return;
    pSkin = skin;
    updateVisuals();
}

// The depth is one counter for all enemies. Each call that returns true needs exactly one
// leaveSpawn; after false there must be none, because the counter was not raised.
bool EditorEnemy::enterSpawn() {
    if (spawnDepth >= MAX_SPAWN_DEPTH) {
        OQA_LOG(L"Spawn nested deeper than %d: stopped.", MAX_SPAWN_DEPTH);
        return false;
    }
    ++spawnDepth;
    return true;
}

void EditorEnemy::leaveSpawn() { --spawnDepth; }

void EditorEnemy::render() {
    EditorObject::render();
    if (!isEditing()) return;
    if (const EditorNavigator* navigator = pNavigator.get())
        drawLine(kEnemyNavigatorLine, 0u, position, navigator->position);
}

bool EditorEnemy::handleEvent(Event* event) {
    OqaInput* input = OQA ? OQA->pInput : nullptr;
    // The modifier state must equal Ctrl exactly, so the key does nothing here when another
    // modifier is held too.
    if (event->type == EVENT_KEY && isEditing() && input && input->isKeyDown(DIK_N) &&
        input->modifierState == kEnemyModCtrl) {
        EditorNavigator* navigator = pNavigator.get();
        // An enemy that already has a navigator keeps it, and the key just opens it for editing.
        if (!navigator) {
            navigator = new EditorNavigator();
            // A navigator made by hand goes through both replication passes in order before it is
            // listed, moved or linked.
            navigator->netPostReplicate();
            navigator->netPostReplicateLate();
            if (OqaBase* list = static_cast<OqaBase*>(parent))
                list->insertChildAfter(navigator, this);
            // moveBy adds to the current place, so a navigator that starts at the origin lands 32
            // right of and 32 below the enemy: for (100, 200) that is (132, 168).
            navigator->moveBy(position.x + kEnemyNavigatorOffset, position.y - kEnemyNavigatorOffset, 0.0f);
            pNavigator.set(navigator);
        }
        if (LevelEditor* editor = getEditor()) editor->editObject(navigator);
        if (OQA->pPointerEventManager) OQA->pPointerEventManager->setFocus(navigator);
        return true;
    }
    return A99Object::handleEvent(event);
}

// NULL means either that Ctrl+L was not pressed while editing or that no enemy is under the
// pointer; the caller cannot tell which.
EditorEnemy* EditorEnemy::linkKeyTarget(const Event* event) {
    OqaInput* input = OQA ? OQA->pInput : nullptr;
    if (event->type != EVENT_KEY || !isEditing() || !input || !input->isKeyDown(DIK_L) ||
        input->modifierState != kEnemyModCtrl)
        return nullptr;
    OqaBase* under = OQA->pPointerEventManager ? OQA->pPointerEventManager->hoverObject.get() : nullptr;
    return dynamic_cast<EditorEnemy*>(under);
}

void EditorEnemy::announceLinkEdited() { sendEvent(nullptr, EVENT_EDITED, this, this); }

// The base enemy spawns no others. A subclass that does must add them to the list, or the check
// before play cannot follow them.
void EditorEnemy::collectSpawnedEnemies(std::vector<EditorEnemy*>*) {}

std::wstring EditorEnemy::checkSettingsForPlay() { return L""; }

namespace {

std::wstring enemyNamed(const OqaBase* object) {
    return object->getRuntimeClass()->name + L", editor UID " + std::to_wstring(EditorLevel::editorUIDOf(object));
}

// Classes a level may hold but that cannot spawn.
bool enemyIsAbstract(const OqaBase* object) {
    // Compares the exact class records, so classes derived from these two do not count as
    // abstract.
    const RuntimeClass* record = object->getRuntimeClass();
    return record == &EditorEnemy::classRecord || record == &EditorEnemyGroup::classRecord;
}

// The walk over what a trigger spawns: the path of groups and mixers on the
// way (cycles) and the depth each enemy was already checked from.
struct EnemySpawnWalk {
    std::set<const EditorEnemy*> onPath;
    std::map<const EditorEnemy*, int> checkedAt;

    // Looks only at the navigator's own commands and the formations attached to them. A formation
    // is tested for being abstract, but what it spawns in turn is not followed.
    std::wstring navigatorProblem(const EditorNavigator* navigator) {
        for (const ObjectRef<EditorNavCommand>& slot : navigator->pCommand) {
            const EditorNavCommand* command = slot.get();
            if (!command) continue;
            if (command->getRuntimeClass() == &EditorNavCommand::classRecord)
                return L"reaches the abstract command " + enemyNamed(command);
            if (const EditorEnemy* formation = command->pAttachedFormation.get())
                if (enemyIsAbstract(formation)) return L"reaches the abstract enemy " + enemyNamed(formation);
        }
        return L"";
    }

    std::wstring visit(EditorEnemy* enemy, int depth) {
        if (enemyIsAbstract(enemy)) return L"reaches the abstract enemy " + enemyNamed(enemy);
        // onPath holds just the enemies between the trigger and this one, so an enemy reached
        // twice by separate branches is no cycle, while A spawning B spawning A is.
        if (onPath.count(enemy)) return L"reaches " + enemyNamed(enemy) + L" within itself";
        // A trigger's own enemies have depth 1, so a depth equal to the limit still passes, in
        // step with enterSpawn.
        if (depth > EditorEnemy::MAX_SPAWN_DEPTH)
            return L"spawns deeper than " + std::to_wstring(EditorEnemy::MAX_SPAWN_DEPTH);
        auto done = checkedAt.find(enemy);
        if (done != checkedAt.end() && done->second <= depth) return L"";
        checkedAt[enemy] = depth;
        if (const EditorNavigator* navigator = enemy->pNavigator.get()) {
            const std::wstring problem = navigatorProblem(navigator);
            if (!problem.empty()) return problem;
        }
        std::vector<EditorEnemy*> next;
        enemy->collectSpawnedEnemies(&next);
        onPath.insert(enemy);
        for (EditorEnemy* inner : next) {
            const std::wstring problem = visit(inner, depth + 1);
            if (!problem.empty()) return problem;
        }
        // Taken off again so that sibling branches may reach this enemy. The early returns above
        // skip this, which does no harm because a problem ends the whole walk.
        onPath.erase(enemy);
        return L"";
    }
};

}  // namespace

// Enemies and commands answer for their own settings only; nesting is followed from triggers
// alone. An empty text means no problem, also for objects of other classes.
std::wstring EditorEnemy::checkForPlay(OqaBase* object) {
    if (auto* enemy = dynamic_cast<EditorEnemy*>(object)) return enemy->checkSettingsForPlay();
    if (auto* command = dynamic_cast<EditorNavCommand*>(object)) return command->checkSettingsForPlay();
    auto* trigger = dynamic_cast<EditorRailSpawner*>(object);
    if (!trigger) return L"";
    // One walk serves all slots of the trigger, and the first problem found is the one returned.
    EnemySpawnWalk walk;
    for (const ObjectRef<A99Object>& slot : trigger->pSpawned)
        if (auto* enemy = dynamic_cast<EditorEnemy*>(slot.get())) {
            const std::wstring problem = walk.visit(enemy, 1);
            if (!problem.empty()) return problem;
        }
    return L"";
}
