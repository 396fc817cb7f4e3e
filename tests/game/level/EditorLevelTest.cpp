#include "game/level/EditorLevel.h"

#include <gtest/gtest.h>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "game/level/A99Object.h"
#include "game/editor/ContextEditor.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorTerrain.h"
#include "support/GameRig.h"
#include "support/TestLevel.h"

TEST(EditorLevel, StructureAndDefaultContentOfANewLevel) {
    GameRig rig;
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
    BasicLink* child = level.firstChild;
    for (const OqaBase* expected : order) {
        ASSERT_EQ(child, expected);
        child = child->next;
    }
    EXPECT_EQ(child, nullptr);

    EditingScope editing(&level);
    ASSERT_TRUE(EditorObject::isEditing());
    level.local_createDefaultObjects();
    EditorTerrain* terrain = static_cast<EditorTerrain*>(level.terrainList->firstChild);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->segments, 256);
    EXPECT_EQ(terrain->editorObjectUID, 0);
    const Vector places[3] = {{-400.0f, 240.0f}, {400.0f, 240.0f}, {1200.0f, 240.0f}};
    const int32_t types[3] = {0, 2, 2};
    int i = 0;
    for (BasicLink* link = level.cameraRailNodeList->firstChild; link; link = link->next, ++i) {
        ASSERT_LT(i, 3);
        EditorCameraRailNode* node = static_cast<EditorCameraRailNode*>(link);
        EXPECT_EQ(node->position, places[i]);
        EXPECT_EQ(node->nodeType, types[i]);
        EXPECT_EQ(node->editorObjectUID, i + 1);
    }
    EXPECT_EQ(i, 3);
    A99Object* logo = static_cast<A99Object*>(level.layers[EditorLevel::LAYER_FRONT]->firstChild);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pSkin, OQA->pResourceManager->find(L"vantrelle:0", false));
    EXPECT_EQ(level.editor->nextEditorObjectUID, 5);

    // The editor remembers the inspected object until it goes.
    level.editor->editObject(terrain);
    EXPECT_EQ(level.editor->editedObject.get(), terrain);
    delete terrain;
    EXPECT_EQ(level.editor->editedObject.get(), nullptr);
}
