/*
 * Links an editor object to a bezier path and, when spawned, turns the two into a Thunder. The
 * link is set in handleEvent, shown as an arrow by render and exposed as a property;
 * spawnInGameObject then builds the thunder's own path from it. checkSettingsForPlay reports a
 * missing link as text, whereas spawning without one is fatal.
 */
#include "game/level/EditorThunder.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Thunder.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/LevelEditKeys.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorThunder, 0xfffb9c21u, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorThunder))

EditorThunder::EditorThunder() = default;

EditorThunder::~EditorThunder() { pBezier.set(nullptr); }

void EditorThunder::render() {
    EditorEnemy::render();
    if (!isEditing()) return;
    if (const EditorBezierPath* path = pBezier.get())
        drawArrow(LevelEditKeys::PATH_LINK_ARROW_COLOR, LevelEditKeys::PATH_LINK_ARROW_COLOR, position, path->position);
}

bool EditorThunder::handleEvent(Event* event) {
    if (auto* path = static_cast<EditorBezierPath*>(LevelEditKeys::linkTarget(event, &EditorBezierPath::classRecord))) {
        pBezier.set(path);
        // Sent after the link is set, so whoever handles the event already finds the new path.
        sendEvent(nullptr, EVENT_EDITED, this, nullptr);
        return true;
    }
    return EditorEnemy::handleEvent(event);
}

void EditorThunder::addPropertiesTo(PropertyContainer* container) {
    EditorEnemy::addPropertiesTo(container);
    container->appendChild(
        new PropertyReference<EditorBezierPath>(L"pBezier", Property::PROPERTY_RAW_POINTER, &pBezier));
}

OqaBase* EditorThunder::spawnInGameObject(int32_t* spawnIndex) {
    EditorBezierPath* path = pBezier.get();
    if (!path) oqaAssertFailed(L"Assertion failed.", "pBezier!=NULL", __func__, __FILE__, __LINE__);
    int32_t ownIndex = 0;
    // A caller without a counter gets a local one, so the path is built for index 0.
    int32_t& index = spawnIndex ? *spawnIndex : ownIndex;
    const int32_t uid = editorObjectUID;
    // No autofire or program: a strike is not steered.
    Thunder* thunder = createInOrder<Thunder>(
        new Thunder(), nullptr,
        [&](Thunder* made) {
            // The path is filled in before the construct record is sent for the thunder.
            path->buildBezierPath(index, made->path, false);
            EnemyConstructRPC::send(made);
        },
        [uid](Thunder* made) { made->construct(uid); });
    // Only a thunder that was really made is recorded; otherwise the caller gets null.
    if (thunder) runtime_addSpawnedObject(index, thunder);
    return thunder;
}

std::wstring EditorThunder::checkSettingsForPlay() {
    if (!pBezier.get()) return L"thunder without a path";
    return EditorEnemy::checkSettingsForPlay();
}
