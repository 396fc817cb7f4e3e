#pragma once
// Places a lightning strike along a path: the thunder's own path is the
// editor path for the spawn index, in the play field, and it strikes a
// moment after the spawn. No autofire or navigation program.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "game/level/EditorEnemy.h"

class EditorBezierPath;

class EditorThunder : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    ObjectRef<EditorBezierPath> pBezier{this};

    EditorThunder();
    ~EditorThunder() override;

    // While editing, after EditorEnemy's drawing: an arrow to the path.
    void render() override;
    // Ctrl+L takes the path under the pointer.
    bool handleEvent(Event* event) override;
    // After EditorEnemy's: "pBezier".
    void addPropertiesTo(PropertyContainer* container) override;
    // A Thunder on the path made in the creation order, its strike set off,
    // recorded under the index. Fatal without a path.
    OqaBase* spawnInGameObject(int32_t* spawnIndex) override;

protected:
    // A thunder without a path cannot spawn.
    std::wstring checkSettingsForPlay() override;
};
