#pragma once
// Base of every editor object that brings something into the running game:
// the two spawning operations and the record of what it spawned, by spawn
// index.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "game/level/EditorObject.h"

// One entry of the spawned-object record; unregistered.
class SpawnedObjectEntry : public OqaBase {
public:
    ObjectRef<OqaBase> spawned{this};

    explicit SpawnedObjectEntry(OqaBase* object);
    ~SpawnedObjectEntry() override;
};

class A99Object : public EditorObject {
    OQA_DECLARE_CLASS();

public:
    // Child i is the entry of spawn index i; not serialised, not a child.
    OqaBase spawnedObjects;

    // editorSkin "editor_icons:0", looked up with reporting when the engine
    // has a resource manager.
    A99Object();
    ~A99Object() override;

    // A plain object with a picture: the picture's rectangle. Other skins
    // and subclasses: not known.
    bool getDrawnBoxes(const Camera* camera, std::vector<DrawnBox>* boxes) override;

    // Fatal "Cannot spawn abstract object." by default.
    virtual OqaBase* spawnInGameObject(int32_t* spawnIndex);
    // Fatal "Undefined spawned object list." by default.
    virtual OqaBase* getSpawnedObjectList();

    // A negative index records nothing (a log line).
    void runtime_addSpawnedObject(int32_t index, OqaBase* object);
    // NULL (and a log line) for an index past the record or an entry whose
    // object is gone; callers take it as none.
    OqaBase* runtime_getSpawnedObject(int32_t index);

protected:
    // The skin of that name with reporting; NULL without a resource manager.
    static Skin* lookUpEditorSkin(const wchar_t* name);
};
