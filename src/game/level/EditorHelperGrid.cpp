#include "game/level/EditorHelperGrid.h"

#include "engine/core/object/BasicLink.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorHelperGrid, 0x5892d74du, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(EditorHelperGrid))

OqaBase* (*EditorHelperGrid::loadedLevelMiscList)() = []() -> OqaBase* { return nullptr; };

EditorHelperGrid::EditorHelperGrid() = default;

EditorHelperGrid::~EditorHelperGrid() = default;

EditorHelperGrid* EditorHelperGrid::findInList(const OqaBase* list, int32_t uid) {
    if (!list) return nullptr;
    for (BasicLink* link = list->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        OqaBase* object = static_cast<OqaBase*>(link);
        if (!object->getRuntimeClass()->isDerivedFrom(&EditorHelperGrid::classRecord)) continue;
        EditorHelperGrid* grid = static_cast<EditorHelperGrid*>(object);
        if (grid->editorObjectUID == uid) return grid;
    }
    return nullptr;
}

EditorHelperGrid* EditorHelperGrid::findInLoadedLevel(int32_t uid) {
    return findInList(loadedLevelMiscList ? loadedLevelMiscList() : nullptr, uid);
}
