/*
 * Checks what a level sets up for itself and how it finds its objects again: the fixed chain of
 * child lists, the default objects made while editing, the trigger order after loading, the lookup
 * of editor objects by UID and the re-arming of triggers. The tests that fill lists by hand first
 * build the level structure, since those lists are the children made by that step. Lists are read
 * back by following firstChild and next, so a check on a list also checks its order. Small UIDs
 * written into the tests tie the objects put in to the results that come out.
 */
#include "game/level/EditorLevel.h"

#include <gtest/gtest.h>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "game/level/A99Object.h"
#include "game/editor/ContextEditor.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/EditorTerrain.h"
#include "game/level/LevelFile.h"
#include "game/level/SceneryObject.h"
#include "engine/core/io/Packet.h"
#include "game/scenery/SceneryTerrainDeco.h"
#include "game/scenery/SceneryTerrainDecoMesh.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

// Goes through three states of one level: the bare structure, a refused request outside editing,
// and the content made in editing. UIDs follow the order of creation, which ties the checks
// together: terrain 0, decorations 1 to 3, rail nodes 4 to 6, logo 7, and 8 as the next one to
// hand out.
TEST(EditorLevel, StructureAndDefaultContentOfANewLevel) {
    GameRig rig;
    // Registered before any object is made, because the logo's skin is compared at the end with
    // what the resource manager finds under this name.
    rig.addSkin(L"vantrelle:0");
    EditorLevel level;
    level.local_buildLevelStructure();
    // Children in file order: terrain list, four layers, rail, misc, collision, trigger, bezier lists, editor.
    const OqaBase* order[] = {level.terrainList.get(),
                              level.layers[EditorLevel::LAYER_REARPARALLAX].get(),
                              level.layers[EditorLevel::LAYER_REAR].get(),
                              level.layers[EditorLevel::LAYER_FRONT].get(),
                              level.layers[EditorLevel::LAYER_FRONTPARALLAX].get(),
                              level.cameraRailNodeList.get(),
                              level.miscList.get(),
                              level.collisionList.get(),
                              level.triggerList.get(),
                              level.bezierList.get(),
                              level.editor.get()};
    // The chain is walked in step with the expected array. ASSERT_EQ leaves the test on the first
    // mismatch, so a chain that is too short never gets as far as reading next from a null child.
    BasicLink* child = level.firstChild;
    for (const OqaBase* expected : order) {
        ASSERT_EQ(child, expected);
        child = child->next;
    }
    // After eleven matches the chain must end here; a twelfth child would pass the loop unnoticed.
    EXPECT_EQ(child, nullptr);

    // Outside editing nothing is made.
    level.local_createDefaultObjects(nullptr);
    // The terrain list and the front layer stand for the rest here; both gain content in the
    // editing part below, so their being empty now shows that the call was refused.
    EXPECT_EQ(level.terrainList->firstChild, nullptr);
    EXPECT_EQ(level.layers[EditorLevel::LAYER_FRONT]->firstChild, nullptr);
    EXPECT_NE(rig.readLog().find("Default objects are made only while a level is edited."), std::string::npos);

    // Listed in the order of the decorations that use them: the loop below expects decoration d to
    // hold pictures[d], so the two arrays must be reordered together.
    Quad* pictures[3] = {rig.addQuad(L"seaweed:0", 64.0f, 64.0f), rig.addQuad(L"underwaterRockTrims:0", 64.0f, 64.0f),
                         rig.addQuad(L"underwaterRock:0", 64.0f, 64.0f)};
    // The scope lasts to the end of the test, so the same call that was refused above now creates
    // its objects.
    EditingScope editing(&level);
    ASSERT_TRUE(EditorObject::isEditing());
    level.local_createDefaultObjects(nullptr);
    EditorTerrain* terrain = static_cast<EditorTerrain*>(level.terrainList->firstChild);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->segments, 256);
    EXPECT_EQ(terrain->editorObjectUID, 0);
    // The three decorations along the terrain, then the logo, in the front layer.
    struct Deco {
        const RuntimeClass* record;
        int32_t segmentsX;
        int32_t flags;
    };
    // The first entry differs in class, the third in flags. Each entry's position also fixes its
    // expected UID and picture.
    const Deco decos[3] = {{&SceneryTerrainDecoMesh::classRecord, 64, 28},
                           {&SceneryTerrainDeco::classRecord, 64, 28},
                           {&SceneryTerrainDeco::classRecord, 64, 2181}};
    // Declared outside the loop on purpose: after three steps it points at the fourth child, which
    // the logo checks further down pick up.
    BasicLink* front = level.layers[EditorLevel::LAYER_FRONT]->firstChild;
    for (int d = 0; d < 3; ++d, front = front->next) {
        SCOPED_TRACE(d);
        ASSERT_NE(front, nullptr);
        auto* deco = static_cast<SceneryTerrainDeco*>(front);
        // The cast above is unchecked, so the runtime class is what tells the mesh kind from the
        // plain one.
        EXPECT_EQ(deco->getRuntimeClass(), decos[d].record);
        EXPECT_EQ(deco->pTerrain.get(), terrain);
        EXPECT_EQ(deco->pSkinRefQuad, pictures[d]);
        EXPECT_EQ(deco->skinSegmentsX, decos[d].segmentsX);
        EXPECT_EQ(deco->skinFlags, decos[d].flags);
        // The terrain already took UID 0, so decoration 0 has 1 and decoration 2 has 3.
        EXPECT_EQ(deco->editorObjectUID, d + 1);
    }
    const Vector places[3] = {{-400.0f, 240.0f}, {400.0f, 240.0f}, {1200.0f, 240.0f}};
    const int32_t types[3] = {0, 2, 2};
    int i = 0;
    for (BasicLink* link = level.cameraRailNodeList->firstChild; link; link = link->next, ++i) {
        // Stops before places and types are read past their end if there are more than three
        // nodes; the count after the loop catches fewer.
        ASSERT_LT(i, 3);
        EditorCameraRailNode* node = static_cast<EditorCameraRailNode*>(link);
        EXPECT_EQ(node->position, places[i]);
        EXPECT_EQ(node->nodeType, types[i]);
        EXPECT_EQ(node->editorObjectUID, i + 4);
    }
    EXPECT_EQ(i, 3);
    ASSERT_NE(front, nullptr);
    A99Object* logo = static_cast<A99Object*>(front);
    EXPECT_EQ(logo->getRuntimeClass(), &A99Object::classRecord);
    EXPECT_EQ(logo->pSkin, OQA->pResourceManager->find(L"vantrelle:0", false));
    EXPECT_EQ(logo->editorObjectUID, 7);
    EXPECT_EQ(front->next, nullptr);
    // The counter stands one past the logo's 7, so the next object made in the editor cannot
    // repeat a UID from the defaults.
    EXPECT_EQ(level.editor->nextEditorObjectUID, 8);

    // The editor remembers the inspected object until it goes.
    level.editor->editObject(terrain);
    EXPECT_EQ(level.editor->editedObject.get(), terrain);
    // Deleted while the editor still points at it. Nothing is called in between, so the link must
    // become null through the deletion itself.
    delete terrain;
    EXPECT_EQ(level.editor->editedObject.get(), nullptr);
}

namespace {

// A trigger at that rail distance with that editor UID.
EditorRailSpawner* addTrigger(EditorLevel* level, float at, int32_t uid, bool bInactive = false) {
    auto* trigger = new EditorRailSpawner();
    trigger->railActivationLength = at;
    trigger->editorObjectUID = uid;
    trigger->bInactive = bInactive;
    // Appending keeps the order of the calls, so a caller's sequence is the unsorted order that a
    // later sort has to change.
    level->triggerList->appendChild(trigger);
    return trigger;
}

// Reduces the list to UIDs in sibling order, so that an expected order can be written as plain
// numbers. The cast is unchecked and relies on the trigger list holding rail spawners only, as it
// does in these tests.
std::vector<int32_t> triggerUIDs(const EditorLevel* level) {
    std::vector<int32_t> uids;
    for (BasicLink* link = level->triggerList->firstChild; link; link = link->next)
        uids.push_back(static_cast<EditorRailSpawner*>(link)->editorObjectUID);
    return uids;
}

}  // namespace

// Each case is checked twice: by calling the post-load hook directly on a level, and by writing a
// level to bytes and reading it back.
TEST(EditorLevel, TriggersAreSortedByActivationLengthAtLoad) {
    LoggedEngine logged;
    LevelPictures pictures;
    struct Trigger {
        float at;
        bool bInactive;
    };
    struct Case {
        const char* name;
        std::vector<Trigger> stored;
        std::vector<int32_t> loaded;  // UIDs 30, 31, ... in stored order
    };
    // In "three" the distances 30, 10, 20 get UIDs 30, 31, 32, and ascending distance gives 31,
    // 32, 30. In the second case UIDs 30 and 32 both lie at 20 and must stay in that order behind
    // 33 (at 5) and 31 (at 10), which a sort that is not stable could break.
    const Case cases[] = {
        {"three", {{30.0f, false}, {10.0f, false}, {20.0f, false}}, {31, 32, 30}},
        {"equal ones keep their order", {{20.0f, false}, {10.0f, false}, {20.0f, false}, {5.0f, false}}, {33, 31, 30, 32}},
        {"inactive ones take part", {{30.0f, true}, {10.0f, false}, {20.0f, true}}, {31, 32, 30}},
        {"one", {{7.0f, false}}, {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorLevel* level = makeTestLevel();
        int32_t uid = 30;
        for (const Trigger& t : c.stored) addTrigger(level, t.at, uid++, t.bInactive);
        // Sorted by the post-load hook, which the reader runs on what it read.
        EditorLevel* copy = makeTestLevel();
        // Numbering starts again at 30, so both levels hold the same triggers under the same UIDs
        // and can share one expected list.
        uid = 30;
        for (const Trigger& t : c.stored) addTrigger(copy, t.at, uid++, t.bInactive);
        copy->netPostReplicate();
        EXPECT_EQ(triggerUIDs(copy), c.loaded);
        delete copy;
        // Every trigger is made active before writing, so the trip through the bytes checks the
        // order alone. That inactive triggers are sorted as well is checked on the copy above.
        for (BasicLink* link = level->triggerList->firstChild; link; link = link->next) link->bInactive = false;
        const std::vector<uint8_t> bytes = LevelFile::write(level);
        // The source goes before the reading starts, so the level read can only come from the
        // bytes.
        delete level;
        std::wstring reason;
        EditorLevel* read = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason);
        // A failed read returns null and leaves its reason in the wide string, which is narrowed
        // character by character for the message.
        ASSERT_NE(read, nullptr) << std::string(reason.begin(), reason.end());
        EXPECT_EQ(triggerUIDs(read), c.loaded);
        delete read;
    }
}

TEST(EditorLevel, EditorUIDsAreFoundInTheTenListsLayersFirst) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorLevel level;
    level.local_buildLevelStructure();
    // Runs parallel to objects below: objects[i] goes into lists[i] with UID 100 + i. Later checks
    // use these numbers directly, so 104 is the terrain, 105 the trigger, 106 the circle and 107
    // the rail node.
    OqaBase* lists[10] = {level.layers[EditorLevel::LAYER_REARPARALLAX].get(),
                          level.layers[EditorLevel::LAYER_REAR].get(),
                          level.layers[EditorLevel::LAYER_FRONT].get(),
                          level.layers[EditorLevel::LAYER_FRONTPARALLAX].get(),
                          level.terrainList.get(),
                          level.triggerList.get(),
                          level.collisionList.get(),
                          level.cameraRailNodeList.get(),
                          level.bezierList.get(),
                          level.miscList.get()};
    EditorObject* objects[10] = {new SceneryObject(), new SceneryObject(),       new SceneryObject(),
                                 new SceneryObject(), new EditorTerrain(),       new EditorRailSpawner(),
                                 new EditorHelperCircle(), new EditorCameraRailNode(), new A99Object(),
                                 new A99Object()};
    for (int i = 0; i < 10; ++i) {
        objects[i]->editorObjectUID = 100 + i;
        lists[i]->appendChild(objects[i]);
    }
    // The same UID in the rear layer and in the misc list: the layer's.
    auto* twin = new A99Object();
    // UID 101 already belongs to objects[1]. The loop below asks for 101 and expects that one, so
    // a search that began with the misc list would return this twin and fail.
    twin->editorObjectUID = 101;
    level.miscList->appendChild(twin);
    // An inactive object is not found.
    auto* asleep = new A99Object();
    asleep->editorObjectUID = 120;
    asleep->bInactive = true;
    level.miscList->appendChild(asleep);

    // The UID is written as a bare integer instead of through the serializer, which allows values
    // the writer refuses, such as -1. After the rewind the serializer reads it into the caller's
    // field, whose pointer type decides which kinds of object are accepted. The result says
    // whether the packet stayed free of errors.
    auto roundTrip = [&](int32_t uid, auto* read) {
        Packet packet;
        packet.doInt(&uid);
        packet.rewindToRead();
        EditorLevel::qv3SerializeEditorObject2(&level, packet, read);
        return !packet.hasError();
    };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EditorObject* read = nullptr;
        EXPECT_TRUE(roundTrip(100 + i, &read));
        EXPECT_EQ(read, objects[i]);
        // Written as its UID, read back as itself.
        Packet packet;
        EditorObject* written = objects[i];
        // The same function writes here and reads after the rewind; the state of the packet
        // decides the direction.
        EditorLevel::qv3SerializeEditorObject2(&level, packet, &written);
        packet.rewindToRead();
        EditorObject* back = nullptr;
        EditorLevel::qv3SerializeEditorObject2(&level, packet, &back);
        EXPECT_EQ(back, objects[i]);
    }
    // These lookups cover only part of the lists. 106 exists but is the circle in the collision
    // list, so the trigger search returns null; 109 exists in the misc list, so the scenery search
    // does too.
    EXPECT_EQ(level.findTriggerPointByUID(105), objects[5]);
    EXPECT_EQ(level.findTriggerPointByUID(106), nullptr);
    EXPECT_EQ(level.findSceneryByUID(103), objects[3]);
    EXPECT_EQ(level.findSceneryByUID(109), nullptr);

    // Malformed: the field keeps NULL and the packet says so.
    struct Bad {
        const char* name;
        int32_t uid;
        bool bCircleField;
    };
    // The last two UIDs belong to live objects in the level, so they fail by their type and not by
    // the lookup.
    const Bad bad[] = {
        {"unknown UID", 555, false},
        {"UID -1", -1, false},
        {"inactive object", 120, false},
        {"rail node read for a circle", 107, true},
        {"terrain read for a circle", 104, true},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        if (b.bCircleField) {
            // The field starts with a valid circle, so the null afterwards must have been stored
            // by the failed read.
            EditorHelperCircle* read = static_cast<EditorHelperCircle*>(objects[6]);
            EXPECT_FALSE(roundTrip(b.uid, &read));
            EXPECT_EQ(read, nullptr);
        } else {
            EditorObject* read = objects[0];
            EXPECT_FALSE(roundTrip(b.uid, &read));
            EXPECT_EQ(read, nullptr);
        }
    }
    // The circle field takes its circle.
    EditorHelperCircle* circle = nullptr;
    EXPECT_TRUE(roundTrip(106, &circle));
    EXPECT_EQ(circle, objects[6]);
    // Without a level nothing is found.
    Packet orphan;
    int32_t uid = 106;
    orphan.doInt(&uid);
    orphan.rewindToRead();
    // UID 106 was found just above and the field starts non-null, so the missing level alone
    // accounts for the error and the null.
    EditorHelperCircle* none = circle;
    EditorLevel::qv3SerializeEditorObject2(static_cast<EditorLevel*>(nullptr), orphan, &none);
    EXPECT_TRUE(orphan.hasError());
    EXPECT_EQ(none, nullptr);
}

// Two conditions stop a write: a null object, and an object whose UID is below 0, as it is for a
// freshly constructed one that was never given a UID. The level is null in both blocks, yet the
// expected message is about the object.
TEST(EditorLevel, WritingNoEditorObjectIsFatal) {
    LoggedEngine logged;
    EXPECT_FATAL(
        {
            Packet packet;
            EditorObject* none = nullptr;
            EditorLevel::qv3SerializeEditorObject2(static_cast<EditorLevel*>(nullptr), packet, &none);
        },
        "obj!=NULL");
    EXPECT_FATAL(
        {
            Packet packet;
            EditorObject object;
            EditorObject* field = &object;
            EditorLevel::qv3SerializeEditorObject2(static_cast<EditorLevel*>(nullptr), packet, &field);
        },
        regexLiteral("obj->editorObjectUID>=0"));
}

TEST(EditorLevel, ResetTriggersRearmsLiveTriggers) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorLevel level;
    level.local_buildLevelStructure();
    EditorRailSpawner* live = addTrigger(&level, 10.0f, 1);
    EditorRailSpawner* asleep = addTrigger(&level, 20.0f, 2, true);
    // Both are marked as fired, so the flag left on the inactive trigger shows that the reset
    // passed it over.
    live->bFired = true;
    asleep->bFired = true;
    level.resetTriggers();
    EXPECT_FALSE(live->bFired);
    EXPECT_TRUE(asleep->bFired);
}
