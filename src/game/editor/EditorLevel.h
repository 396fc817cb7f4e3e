#pragma once
// A loaded scenery level, as far as the game uses it: a context whose
// camera's look point is the level's scroll position, and its object lists,
// searched by editor UID.
#include <cstdint>

#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Vector.h"

class EditorHelperCircle;
class Packet;

class EditorLevel : public Context {
    OQA_DECLARE_CLASS();

public:
    // The level's collision circles (EditorHelperCircle children); owned.
    OqaBase collisionList;

    EditorLevel();
    ~EditorLevel() override;

    // The camera's look point; the origin without a camera.
    Vector getLookPoint() const;

    // The first live child of the list carrying that editor UID; NULL when
    // there is none.
    static OqaBase* findObjectByUID(const OqaBase* list, int32_t uid);
    // The object's editor UID, -1 for NULL or an object that has none.
    static int32_t editorUIDOf(const OqaBase* object);
    // A circle pointer as its editor UID (signed varint, -1 = none); read
    // back through the level's circle list (NULL without a level or a match).
    static void qv3SerializeEditorObject2(EditorLevel* level, Packet& packet, EditorHelperCircle** field);
};
