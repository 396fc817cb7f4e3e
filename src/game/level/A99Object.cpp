/*
 * Keeps a record of spawned objects as a linked list in which an entry's place is its spawn index.
 * Adding pads or replaces entries so that places do not shift, and lookup walks to the place and
 * reads the entry's reference, which may be empty. Both spawning operations are fatal here, so a
 * class that spawns has to override them.
 */
#include "game/level/A99Object.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"

OQA_IMPLEMENT_HASHED_CLASS(A99Object, 0x1169646au, OQA_PARENT(EditorObject), OQA_LINK_FACTORY(A99Object))

SpawnedObjectEntry::SpawnedObjectEntry(OqaBase* object) { spawned.set(object); }

SpawnedObjectEntry::~SpawnedObjectEntry() { spawned.set(nullptr); }

A99Object::A99Object() { editorSkin = lookUpEditorSkin(L"editor_icons:0"); }

// The loop relies on a deleted entry leaving the list, since it ends only when lastChild is null.
A99Object::~A99Object() {
    while (BasicLink* entry = spawnedObjects.lastChild) delete static_cast<OqaBase*>(entry);
}

Skin* A99Object::lookUpEditorSkin(const wchar_t* name) {
    if (!OQA || !OQA->pResourceManager) return nullptr;
    return static_cast<Skin*>(OQA->pResourceManager->find(name, true));
}

OqaBase* A99Object::spawnInGameObject(int32_t*) {
    OQA_FATAL(L"Cannot spawn abstract object.");
    return nullptr;
}

OqaBase* A99Object::getSpawnedObjectList() {
    OQA_FATAL(L"Undefined spawned object list.");
    return nullptr;
}

void A99Object::runtime_addSpawnedObject(int32_t index, OqaBase* object) {
    // The record starts at index 0; a negative index has no entry to fill.
    if (index < 0) {
        OQA_LOG(L"Spawnsequence %d cannot be recorded.", index);
        return;
    }
    int32_t n = 0;
    for (BasicLink* link = spawnedObjects.firstChild; link; link = link->next) ++n;
    if (index >= n) {
        // Empty entries fill the gap so that place and index agree: with 2 entries and index 4,
        // places 2 and 3 stay empty and the object lands at 4.
        for (int32_t i = n; i < index; ++i) spawnedObjects.appendChild(new SpawnedObjectEntry(nullptr));
        spawnedObjects.appendChild(new SpawnedObjectEntry(object));
        return;
    }
    BasicLink* existing = spawnedObjects.firstChild;
    for (int32_t i = 0; existing && i < index; ++i) existing = existing->next;
    OQA_ASSERT(existing!=NULL);
    // The new entry goes in behind the old one before that is unlinked, so it inherits the place
    // and later indices stay put.
    spawnedObjects.insertChildAfter(new SpawnedObjectEntry(object), existing);
    spawnedObjects.unlinkChild(existing);
    delete static_cast<OqaBase*>(existing);
}

OqaBase* A99Object::runtime_getSpawnedObject(int32_t index) {
    int32_t n = 0;
    BasicLink* entry = nullptr;
    for (BasicLink* link = spawnedObjects.firstChild; link; link = link->next) {
        // The walk goes on after a match because the full count is needed below.
        if (n == index) entry = link;
        ++n;
    }
    // Level data reaches both cases, so they answer none instead of stopping.
    if (index < 0 || index >= n) {
        OQA_LOG(L"Spawnsequence %d requested, only %d present.", index, n);
        return nullptr;
    }
    OqaBase* result = static_cast<SpawnedObjectEntry*>(entry)->spawned.get();
    if (!result) OQA_LOG(L"Spawnsequence %d: the spawned object is gone.", index);
    return result;
}

bool A99Object::getDrawnBoxes(const Camera*, std::vector<DrawnBox>* boxes) {
    // An exact class match, not a derived one: a subclass may draw more than its skin.
    if (getRuntimeClass() != &A99Object::classRecord || !drawsOnlyItsSkin()) return false;
    if (pSkin->getRuntimeClass() != &Quad::classRecord) return false;
    // A quarter round for rounding and filtering.
    DrawnBox box;
    skinRectangleBox(1.25f, &box.low, &box.high);
    boxes->push_back(box);
    return true;
}
