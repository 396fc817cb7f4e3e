#pragma once
// A circle of a level that the prefab wave turns into a helper collision
// circle when it comes into view.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "game/level/A99Object.h"

class HelperCollisionCircle;

class EditorHelperCircle : public A99Object {
    OQA_DECLARE_CLASS();

public:
    float circleRadius = 50.0f;
    // The in-game circle made for it; clears when that one dies.
    ObjectRef<HelperCollisionCircle> pHelperCollisionCircle{this};

    // editorSkin "editor_icons:19".
    EditorHelperCircle();
    ~EditorHelperCircle() override;

    // While editing: its circle, pale once its in-game circle exists.
    void render() override;
    // While editing, a key with E held sets the radius to the pointer distance.
    bool handleEvent(Event* event) override;
    // While editing the home list is the level's collision list.
    void netPostReplicate() override;
    // After EditorObject's: "circleRadius".
    void addPropertiesTo(PropertyContainer* container) override;
    // The rectangle (y up) meets the square of side 2r around the circle.
    bool intersectsRect(float left, float top, float right, float bottom) const;
};
