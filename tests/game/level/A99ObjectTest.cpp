/*
 * Checks the record a level object keeps of the objects it spawned, which is filled and read by
 * spawn index, and what such an object is when no editor runs. Entries may come in out of order,
 * and the number of entries follows the highest index used. A lookup that finds nothing returns
 * null and writes a log line, while spawning from the base class or asking it for its list ends in
 * a fatal error.
 */
#include "game/level/A99Object.h"

#include <gtest/gtest.h>

#include "engine/core/object/OqaBase.h"
#include "game/level/EditorObjectRPCs.h"
#include "support/ExpectFatal.h"
#include "support/LoggedEngine.h"

namespace {

// Gap entries without an object count too, since this walks the links and not the objects.
int32_t entries(const A99Object& object) {
    int32_t n = 0;
    for (BasicLink* link = object.spawnedObjects.firstChild; link; link = link->next) ++n;
    return n;
}

}  // namespace

TEST(A99Object, SpawnedRecordFillsGapsAndReplacesInPlace) {
    LoggedEngine logged;
    A99Object object;
    OqaBase x;
    OqaBase y;
    // Index 3 in an empty record makes entries 0 to 3, so the count is 4.
    object.runtime_addSpawnedObject(3, &x);
    EXPECT_EQ(entries(object), 4);
    EXPECT_EQ(object.runtime_getSpawnedObject(3), &x);
    object.runtime_addSpawnedObject(0, &y);
    EXPECT_EQ(entries(object), 4);
    EXPECT_EQ(object.runtime_getSpawnedObject(0), &y);
    EXPECT_EQ(object.runtime_getSpawnedObject(3), &x);
    // The record is not part of the object's tree.
    EXPECT_EQ(object.firstChild, nullptr);
}

TEST(A99Object, MissingSpawnedObjectsAnswerNoneWithALogLine) {
    LoggedEngine logged;
    struct Case {
        const char* name;
        int32_t index;
        bool bDeleteX;
        const char* logLine;
    };
    // The record made below holds indices 0 to 3, so 4 and -1 are just outside it.
    const Case cases[] = {
        {"empty entry", 1, false, "Spawnsequence 1: the spawned object is gone."},
        {"past the record", 4, false, "Spawnsequence 4 requested, only 4 present."},
        {"below the record", -1, false, "Spawnsequence -1 requested, only 4 present."},
        {"object deleted", 3, true, "Spawnsequence 3: the spawned object is gone."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A99Object object;
        OqaBase* x = new OqaBase();
        object.runtime_addSpawnedObject(3, x);
        // The record does not own x: its entry outlives the object and then answers null.
        if (c.bDeleteX) delete x;
        EXPECT_EQ(object.runtime_getSpawnedObject(c.index), nullptr);
        EXPECT_TRUE(logged.logContains(c.logLine));
        EXPECT_EQ(entries(object), 4);
        if (!c.bDeleteX) delete x;
    }
}

TEST(A99Object, SpawnedRecordFailures) {
    LoggedEngine logged;
    EXPECT_FATAL(
        {
            A99Object object;
            int32_t index = 0;
            object.spawnInGameObject(&index);
        },
        "Cannot spawn abstract object.");
    EXPECT_FATAL(
        {
            A99Object object;
            object.getSpawnedObjectList();
        },
        "Undefined spawned object list.");
}

TEST(EditorObject, InTheGameHasNoEditorIdentity) {
    LoggedEngine logged;
    A99Object object;
    EXPECT_EQ(object.editorObjectUID, -1);
    EXPECT_FALSE(EditorObject::isEditing());
    EXPECT_EQ(object.getRuntimeClass()->classID, 0x1169646au);
    EXPECT_FATAL(EditorObjectConstructRPC::send(&object), "THELEVEL!=NULL");
}
