/*
 * Forwards a spawn to one of up to three linked editor enemies, chosen by arithmetic on the spawn
 * index, so the same index gives the same choice while the settings stand. Loading bounds the
 * offsets and raises low frequencies, the play check demands the first link, and pickKind relies
 * on that link as its fallback. The chosen enemy builds the object and may move the shared index,
 * after which the mixer records the result itself.
 */
#include "game/level/EditorEnemyMixer.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyReferenceBase.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyMixer, 0x3433f46au, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorEnemyMixer))

namespace {
const wchar_t* const kMixerKindNames[EditorEnemyMixer::NUM_KINDS] = {L"pEnemyType0", L"pEnemyType1", L"pEnemyType2"};

// index + offset is a multiple of the frequency (below 1 taken as 1).
bool mixerKindDue(int32_t index, int32_t offset, int32_t frequency) {
    // The sum is made in 64 bits, so a large index cannot overflow. With offset 1 and frequency 3,
    // index 5 gives 6 % 3 = 0 and is due, while index 6 gives 7 % 3 = 1 and is not.
    return (int64_t{index} + int64_t{offset}) % std::max<int64_t>(1, frequency) == 0;
}
}  // namespace

EditorEnemyMixer::EditorEnemyMixer() { editorSkin = lookUpEditorSkin(L"editor_icons:10"); }

EditorEnemyMixer::~EditorEnemyMixer() {
    for (ObjectRef<EditorEnemy>& kind : pEnemyType) kind.set(nullptr);
}

void EditorEnemyMixer::addPropertiesTo(PropertyContainer* container) {
    EditorEnemy::addPropertiesTo(container);
    for (int i = 0; i < NUM_KINDS; ++i)
        container->appendChild(
            new PropertyReference<EditorEnemy>(kMixerKindNames[i], Property::PROPERTY_RAW_POINTER, &pEnemyType[i]));
    container->appendChild(new PropertyInt(L"spawnOffset1", 0, &spawnOffset1));
    container->appendChild(new PropertyInt(L"spawnOffset2", 0, &spawnOffset2));
    container->appendChild(new PropertyInt(L"spawnFrequency1", 0, &spawnFrequency1));
    container->appendChild(new PropertyInt(L"spawnFrequency2", 0, &spawnFrequency2));
}

std::wstring EditorEnemyMixer::checkLoaded() {
    // Widening before std::abs matters: the lowest int32_t has no positive counterpart in 32 bits.
    if (std::abs(int64_t{spawnOffset1}) > MAX_SPAWN_OFFSET || std::abs(int64_t{spawnOffset2}) > MAX_SPAWN_OFFSET)
        return L"spawn offset beyond 65535";
    for (int32_t* frequency : {&spawnFrequency1, &spawnFrequency2})
        if (*frequency < 1) {
            OQA_LOG(L"Editor UID %d: spawn frequency %d taken as 1.", editorObjectUID, *frequency);
            *frequency = 1;
        }
    return EditorEnemy::checkLoaded();
}

std::wstring EditorEnemyMixer::checkSettingsForPlay() {
    // pickKind answers 0 whenever no other kind is due, so this is the one link play cannot do
    // without.
    if (!pEnemyType[0].get()) return L"mixer without pEnemyType0";
    return L"";
}

void EditorEnemyMixer::collectSpawnedEnemies(std::vector<EditorEnemy*>* out) {
    for (ObjectRef<EditorEnemy>& kind : pEnemyType)
        if (kind.get()) out->push_back(kind.get());
}

int EditorEnemyMixer::pickKind(int32_t spawnIndex) const {
    // The third kind is asked first and wins when both are due. At the default offset 0 and
    // frequency 1 every index is due, so a set third kind then hides the other two.
    if (pEnemyType[2].get() && mixerKindDue(spawnIndex, spawnOffset2, spawnFrequency2)) return 2;
    if (pEnemyType[1].get() && mixerKindDue(spawnIndex, spawnOffset1, spawnFrequency1)) return 1;
    return 0;
}

OqaBase* EditorEnemyMixer::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    int32_t ownIndex = 0;
    if (!spawnIndex) spawnIndex = &ownIndex;
    // The choice uses the index as it came in, because the nested spawn below gets the pointer and
    // may change it.
    EditorEnemy* ee = pEnemyType[pickKind(*spawnIndex)].get();
    OQA_ASSERT(ee!=NULL);
    // The link is tested first, so enterSpawn is not called for an empty one and each successful
    // entry is matched by the leaveSpawn below.
    if (!ee || !enterSpawn()) return nullptr;
    OqaBase* made = ee->spawnInGameEnemyPartial(spawnIndex);
    leaveSpawn();
    if (made) runtime_addSpawnedObject(*spawnIndex, made);
    return made;
}

void EditorEnemyMixer::render() {
    EditorEnemy::render();
    if (!isEditing()) return;
    for (const ObjectRef<EditorEnemy>& kind : pEnemyType)
        if (const EditorEnemy* target = kind.get()) drawLine(0x800000ffu, 0u, position, target->position);
}

bool EditorEnemyMixer::handleEvent(Event* event) {
    if (EditorEnemy* target = linkKeyTarget(event)) {
        for (ObjectRef<EditorEnemy>& kind : pEnemyType)
            if (!kind.get()) {
                kind.set(target);
                announceLinkEdited();
                return true;
            }
        pEnemyType[NUM_KINDS - 1].set(target);
        announceLinkEdited();
        return true;
    }
    return EditorEnemy::handleEvent(event);
}
