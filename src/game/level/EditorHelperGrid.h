#pragma once
// The level editor's grid object, as far as the game uses it: the settings
// that an in-game HelperGrid copies, found by editor UID in a level's list.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/MathConstants.h"
#include "game/paths/MeshSkin.h"

class EditorHelperGrid : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // The object's number within its level; -1: none.
    int32_t editorObjectUID = -1;
    int32_t knotsX = 4;
    int32_t knotsY = 4;
    float gridWidth = 100.0f;
    float gridHeight = 100.0f;
    bool bColumnMajorHeadings = false;
    bool bInvertHeadings = false;
    bool bRadialGrid = false;
    float radialGridRadiusInner = 10.0f;
    float radialGridRadiusOuter = 100.0f;
    bool postEffectWaveLocal_bEnable = false;
    double postEffectWaveLocal_timeFactor = 1.0;
    float postEffectWaveLocal_phase = 0.0f;
    float postEffectWaveLocal_amplitude = 10.0f;
    float postEffectWaveLocal_cycles1 = TWO_PI;
    float postEffectWaveLocal_cycles2 = TWO_PI;
    MeshSkin::Pair postEffectWaveLocal_intensityTL{1.0f, 1.0f};
    MeshSkin::Pair postEffectWaveLocal_intensityTR{1.0f, 1.0f};
    MeshSkin::Pair postEffectWaveLocal_intensityBL{1.0f, 1.0f};
    MeshSkin::Pair postEffectWaveLocal_intensityBR{1.0f, 1.0f};
    bool postEffectRippleLocal_bEnable = false;
    double postEffectRippleLocal_timeFactor = 1.0;
    Vector postEffectRippleLocal_center;
    float postEffectRippleLocal_phase = 0.0f;
    float postEffectRippleLocal_amplitude = 10.0f;
    float postEffectRippleLocal_waveLength = 100.0f;
    float postEffectRippleLocal_decayDistance = -1.0f;
    bool postEffectRippleLocal_bPositiveOnly = true;
    bool thicknessOffCenter_bEnable = false;
    float thicknessOffCenter_factor = 0.0f;
    bool thicknessBulge_bEnable = false;
    float thicknessBulge_leftValue = 1.0f;
    float thicknessBulge_rightValue = 1.0f;
    float thicknessBulge_sineAmplitude = 0.1f;
    float deformBezierAlignment = 0.5f;

    EditorHelperGrid();
    ~EditorHelperGrid() override;

    // The first active child of the list that is an editor grid with that
    // editor UID; null when there is none.
    static EditorHelperGrid* findInList(const OqaBase* list, int32_t uid);
    // The same in the miscList of the level the running game has loaded.
    static EditorHelperGrid* findInLoadedLevel(int32_t uid);

    // Answers that miscList (NULL: no level loaded). The game's level
    // loading installs it; the default answers NULL.
    static OqaBase* (*loadedLevelMiscList)();
};
