#pragma once
// Moves an enemy along an editor path, from one fraction of its length to
// another. Each spawn gives the in-game command its own copy of the path,
// built for the spawn index (an offsetter gives each index its own path).
// The kinds differ only in the in-game command they create.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/level/EditorNavMove.h"

class EditorBezierPath;
class NavGotoBezier;

class EditorNavGotoBezier : public EditorNavMove {
    OQA_DECLARE_CLASS();

public:
    // Required for a spawn.
    ObjectRef<EditorBezierPath> pBezier{this};
    // The copy keeps the path's own vertices instead of play-field points.
    bool bUseLocalCoordinates = false;
    // Fractions of the path's length; the stop may lie before the start.
    float startCurveA = 0.0f;
    float stopCurveA = 1.0f;

    // editorSkin "editor_icons:7".
    EditorNavGotoBezier();
    // Lets go of the path.
    ~EditorNavGotoBezier() override;

    // While editing, after EditorNavCommand's drawing: an arrow to the path.
    void render() override;
    // While editing, Ctrl+L over a path links it (replacing the old link).
    bool handleEvent(Event* event) override;
    // After EditorNavMove's: "pBezier", "bUseLocalCoordinates",
    // "startCurveA", "stopCurveA".
    void addPropertiesTo(PropertyContainer* container) override;
    // The kind's command made in the creation order, given style, range,
    // easing and its own path, recorded under the index (read, never
    // changed). Fatal "pBezier!=NULL" without a path.
    OqaBase* spawnInGameNavCommandPartial(int32_t* spawnIndex) override;
    // A level to be played needs the path.
    std::wstring checkSettingsForPlay() override;

    // The kind's in-game command, constructed, not yet registered, with the
    // kind's own values written into its fields.
    virtual NavGotoBezier* createInGameCommand();
};
