#include "game/level/EditorHelperGrid.h"

#include <gtest/gtest.h>

#include "game/level/EditorBezierPath.h"
#include "game/level/EditorLevel.h"
#include "support/LoggedEngine.h"

TEST(EditorHelperGrid, FoundByEditorUidAmongActiveObjects) {
    LoggedEngine logged;
    OqaBase miscList;
    EditorBezierPath* path = new EditorBezierPath();
    EditorHelperGrid* inactive = new EditorHelperGrid();
    EditorHelperGrid* grid = new EditorHelperGrid();
    EditorHelperGrid* other = new EditorHelperGrid();
    inactive->editorObjectUID = 5;
    inactive->bInactive = true;
    grid->editorObjectUID = 5;
    other->editorObjectUID = 6;
    miscList.appendChild(path);
    miscList.appendChild(inactive);
    miscList.appendChild(grid);
    miscList.appendChild(other);
    EXPECT_EQ(EditorLevel::findObjectByUID(&miscList, 5), grid);
    EXPECT_EQ(EditorLevel::findObjectByUID(&miscList, 6), other);
    EXPECT_EQ(EditorLevel::findObjectByUID(&miscList, -1), nullptr);
    EXPECT_EQ(EditorLevel::findObjectByUID(nullptr, 5), nullptr);
    EXPECT_EQ(grid->getRuntimeClass()->classID, 0x5892d74du);
    EXPECT_EQ(path->getRuntimeClass()->classID, 0x111a1415u);
}
