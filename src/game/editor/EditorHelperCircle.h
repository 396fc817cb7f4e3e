#pragma once
// The level editor's collision circle, as far as the game uses it: where it
// is in its level, its radius and the in-game circle made for it.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Vector.h"

class HelperCollisionCircle;

class EditorHelperCircle : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Level coordinates.
    Vector position;
    float circleRadius = 50.0f;
    // The object's number within its level; -1: none.
    int32_t editorObjectUID = -1;
    // The in-game circle made for it; clears when that one dies.
    ObjectRef<HelperCollisionCircle> pHelperCollisionCircle{this};

    EditorHelperCircle();
    ~EditorHelperCircle() override;
};
