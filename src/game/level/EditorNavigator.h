#pragma once
// An enemy's navigation program: up to ten command slots, the orientation
// and loop modes of the in-game navigator and an optional kill at the end.
// Never spawned itself: an editor enemy's spawn has it program the enemy.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/level/A99Object.h"

class EditorNavCommand;
class Enemy;

class EditorNavigator : public A99Object {
    OQA_DECLARE_CLASS();

public:
    static constexpr int NUM_SLOTS = 10;
    static constexpr int32_t NUM_ORIENTATIONS = 8;
    static constexpr int32_t NUM_LOOP_MODES = 5;

    int32_t orientation = 0;
    int32_t loopMode = 0;
    // Honoured only with loop mode 0.
    bool bAddKillCommandAtEnd = false;
    // "pCommand0" to "pCommand9", run in slot order; empty slots skipped.
    ObjectRef<EditorNavCommand> pCommand[NUM_SLOTS] = {
        ObjectRef<EditorNavCommand>(this), ObjectRef<EditorNavCommand>(this), ObjectRef<EditorNavCommand>(this),
        ObjectRef<EditorNavCommand>(this), ObjectRef<EditorNavCommand>(this), ObjectRef<EditorNavCommand>(this),
        ObjectRef<EditorNavCommand>(this), ObjectRef<EditorNavCommand>(this), ObjectRef<EditorNavCommand>(this),
        ObjectRef<EditorNavCommand>(this)};

    // editorSkin "editor_icons:6".
    EditorNavigator();
    ~EditorNavigator() override;

    // After EditorObject's drawing: the loop icon when looping; while
    // editing the numbered arrows to the commands.
    void render() override;
    // While editing, Ctrl+L on a command: out of its slot (the later ones
    // move down) or into the first free slot, else the last slot.
    bool handleEvent(Event* event) override;
    // After EditorObject's: "orientation", "loopMode",
    // "bAddKillCommandAtEnd", "pCommand0" to "pCommand9".
    void addPropertiesTo(PropertyContainer* container) override;

    // Programs the enemy's navigator: orientation, loop mode, a jump to the
    // editor enemy's place in play-field coordinates, each slot's command
    // spawned for the index, and the kill command when asked.
    void appendNavigatorEntries(int32_t* spawnIndex, A99Object* editorEnemy, Enemy* enemy);

    // The Ctrl+L step on that command.
    void toggleSlot(EditorNavCommand* command);
};
