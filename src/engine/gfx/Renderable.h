#pragma once
// Base of everything visible: an object with a transform (position, rotation,
// scale, a post-scale and an extra matrix), a colour and a skin that does the
// drawing. Keeps its world matrix, optionally its inverse, and a bounding
// sphere, and answers visibility, point, bounds and collision questions.
// The matrices are computed on the CPU, so all of that works without OpenGL.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Matrix.h"

class Skin;

class Renderable : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // World transform of the local space, the skin's origin shift included.
    Matrix Xform;
    // Inverse of Xform, kept only while bHasInvXform is set.
    Matrix invXform;
    // World centre and radius of the bounding sphere.
    Vector boundsCentre;
    // Packed colour (bytes red, green, blue, alpha); opaque white at first.
    uint32_t color = 0xFFFFFFFFu;
    float boundsRadius = 0.0f;
    // Factor on boundsRadius for collision tests.
    float collisionSensitivity = 1.0f;
    // render does nothing at all, not even count.
    bool bHidden = false;
    // pSkin is deleted with this object and not published.
    bool bOwnsSkin = false;
    // calcXform also computes invXform; point tests need it.
    bool bHasInvXform = false;
    // Applied outside all other transforms: it acts last on a vertex.
    Matrix postXform;
    Skin* pSkin = nullptr;
    Vector position;
    // Radians about x, y and z; applied about y, then x, then z.
    Vector rotation;
    Vector scale{1.0f, 1.0f, 1.0f};
    // Applied right after the translation, before the rotations.
    Vector postScale{1.0f, 1.0f, 1.0f};
    // How scale applies: SCALE_PLAIN, SCALE_ASPECT or SCALE_PIXEL.
    int scaleMode = 0;
    // Engine frame of the last updateVisuals; for the debug highlight.
    int lastUpdateFrame = -1;

    enum ScaleMode {
        SCALE_PLAIN = 0,
        // y scaled by logical aspect / viewport aspect: proportions kept on the real viewport.
        SCALE_ASPECT = 1,
        // scale multiplied by the graphics service's pixel scale.
        SCALE_PIXEL = 2,
    };

    Renderable();
    // Deletes an owned skin.
    ~Renderable() override;

    // Draws this object only, never its children.
    void render() override;
    // The pointer position of the object's context lies on it.
    bool isUnderPointer() override;
    // A read packet takes effect at once through updateVisuals.
    void netSerialize(Packet& packet) override;
    // After OqaBase's: collisionSensitivity, position, rotation, scale, color
    // and, unless the skin is owned, pSkin.
    void addPropertiesTo(PropertyContainer* container) override;

    // Texture environment for the colour: replace for opaque white, modulate otherwise.
    virtual void setRenderState();
    // Multiplies *m on the right by the object's own transform: translation,
    // post-scale, rotations about y, x, z, scale by scaleMode. Identity steps
    // are skipped.
    virtual void applyXform(Matrix* m);
    // Xform = postXform * own transform * T(-skin origin); invXform too when
    // kept. A matrix without inverse is fatal.
    virtual void calcXform();
    virtual void calcBounds();
    // Culls the bounding sphere against the current context's camera.
    virtual void calcVisibility();
    // A world point lies on the skin; false without a skin.
    virtual bool isPointOver(const Vector& p);
    // Strictly inside the bounding sphere scaled by factor.
    virtual bool isPointInsideBounds(const Vector& p, float factor);
    // Strictly inside the collision sphere.
    virtual bool isPointInsideCollisionBounds(const Vector& p);
    // The two collision spheres overlap (touching does not count); counts a collision.
    virtual bool collide(Renderable* other);
    virtual Vector local2world(const Vector& p);
    // Needs bHasInvXform.
    virtual Vector world2local(const Vector& p);
    // Recomputes matrix and bounds after a change.
    virtual void updateVisuals();
    // scale.x = scale.y = s; z unchanged.
    virtual void setScale(float s);
    virtual void setPostScale(const Vector& v);
    virtual Vector* getPostScale();
    virtual void setPostScaleXY(float s);
    // Sets postXform.
    virtual void setMatrix(const Matrix& m);

    // Deletes the skin whoever owns it.
    void deleteSkin();
    // Each non-null argument replaces its field (matrix: postXform); then updateVisuals.
    void setTransform(Skin* skin, const Vector* newPosition, const Vector* newRotation, const Vector* newScale,
                      const Matrix* matrix);
    // The two bounding spheres overlap.
    bool boundsIntersecting(Renderable* other);

private:
    // The collision and bounds circles and crosses of debug bits 0x10 and 0x20.
    void drawDebugShapes(int debugBits);
};
