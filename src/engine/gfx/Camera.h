#pragma once
// A perspective camera looking along +z at a plane where one world unit is
// one logical screen unit. Every context owns one; it sets the projection
// for the context's drawing and converts points between screen and world.
#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Rect.h"

class Camera : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Starts at (0, 0, -logical width / 2): the plane z = 0 then shows the
    // logical screen at one unit per screen unit.
    Vector eye;
    // The point looked at; its z is the depth of the look plane.
    Vector target;
    // Vertical half-extent of the view per unit of distance (height / width).
    float aspectRatio = 0.0f;
    // Turn of the up vector about the view axis, radians.
    float roll = 0.0f;
    // Eye and target x and y are cut to whole units for drawing.
    bool bSnapToPixels = true;
    // eye and target as drawn, refreshed by tick.
    Vector renderEye;
    Vector renderTarget;

    Camera();
    ~Camera() override = default;

    // Refreshes renderEye and renderTarget.
    void tick(double time, double delta) override;
    // Loads the projection and view into GL_PROJECTION, leaves GL_MODELVIEW current.
    void render() override;
    // Run by the context after its contents ticked; nothing here.
    virtual void postTick(double time, double delta);

    // World units per logical screen unit at depth z.
    float getDepthScale(float z) const;
    // The world rectangle visible at depth z around (centreX, centreY), for
    // an eye at depth eyeZ.
    Rect getVisibleRect(float z, float centreX, float centreY, float eyeZ) const;
    // Logical screen point to the world at depth z; at the look plane the
    // screen maps exactly onto the view.
    Vector screenToWorld(float x, float y, float z) const;
    // The inverse of screenToWorld at the same depth.
    Vector worldToScreen(float x, float y, float z) const;

    // Half the logical screen width; 0 without a graphics service.
    static float getHalfScreenWidth();
};
