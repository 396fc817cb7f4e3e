// The level editor's inspector and resource picker on the generated data
// set: inspecting an editor helper grid (its property tree and every row
// made and laid out), and the picker's tiles rebuilt over every skin. Both
// report their allocations; a Release build should stay under 5 ms and 20 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "MenuBenchScene.h"
#include "engine/gfx/Skin.h"
#include "game/editor/ContextEditor.h"
#include "game/editor/ContextResourcePicker.h"
#include "game/editor/PropertyWidget.h"
#include "game/editor/ResourcePickerTile.h"
#include "game/level/EditorHelperGrid.h"
#include "game/level/EditorLevel.h"
#include "menu/GUIthemeMinimal.h"

namespace {

// A level being edited, with the minimal theme the rows use.
class InspectorBenchScene : public MenuBenchScene {
public:
    std::unique_ptr<GUIthemeMinimal> minimal;
    EditorLevel* level = nullptr;

    InspectorBenchScene() {
        if (!bWindow) return;
        minimal = std::make_unique<GUIthemeMinimal>();
        global->themeMinimal = minimal.get();
        level = new EditorLevel();
        level->local_buildLevelStructure();
        EditorLevel::theLevel = level;
    }
    ~InspectorBenchScene() {
        EditorLevel::theLevel = nullptr;
        delete level;
        if (global) global->themeMinimal = nullptr;
    }
    ContextEditor* editor() const { return level->editor.get(); }
    // Deletes what the editor let go of.
    void flush() const {
        editor()->propertyRoot->tick(0.0, 0.0);
        editor()->widgetRoot->tick(0.0, 0.0);
    }

protected:
    Context* screen() const override { return level; }
};

// The row and every row below it.
int countEditorBenchRows(const BasicLink* row) {
    if (!row) return 0;
    int count = 1;
    for (const BasicLink* child = row->firstChild; child; child = child->next) count += countEditorBenchRows(child);
    return count;
}

void BM_EditorInspectHelperGrid(benchmark::State& state) {
    InspectorBenchScene scene;
    if (!scene.bWindow || !scene.ready()) return state.SkipWithError("no OpenGL window");
    auto* grid = new EditorHelperGrid();
    scene.level->miscList->appendChild(grid);
    int rows = 0;
    const long before = heapAllocations();
    for (auto _ : state) {
        scene.editor()->editObject(grid);
        state.PauseTiming();
        rows = countEditorBenchRows(scene.editor()->inspectorWidget());
        scene.editor()->editObject(nullptr);
        scene.flush();
        state.ResumeTiming();
    }
    state.counters["allocs"] = double(heapAllocations() - before) / double(state.iterations());
    state.counters["rows"] = rows;
}
BENCHMARK(BM_EditorInspectHelperGrid)->Unit(benchmark::kMillisecond);

void BM_EditorPickerRebuildEverySkin(benchmark::State& state) {
    InspectorBenchScene scene;
    if (!scene.bWindow || !scene.ready()) return state.SkipWithError("no OpenGL window");
    ContextResourcePicker* picker = scene.editor()->picker.get();
    picker->requiredClass = &Skin::classRecord;
    int tiles = 0;
    const long before = heapAllocations();
    for (auto _ : state) {
        picker->rebuildTiles();
        state.PauseTiming();
        tiles = 0;
        for (ResourcePickerTile* tile = picker->firstTile(); tile; tile = ContextResourcePicker::nextTile(tile))
            ++tiles;
        picker->OqaBase::tick(0.0, 0.0);
        state.ResumeTiming();
    }
    state.counters["allocs"] = double(heapAllocations() - before) / double(state.iterations());
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_EditorPickerRebuildEverySkin)->Unit(benchmark::kMillisecond);

}  // namespace
