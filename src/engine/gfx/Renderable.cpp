/*
 * Turns an object's position, rotation, scales and skin origin into a world matrix and a bounding
 * sphere, and uses them for culling, drawing, picking and collision tests. updateVisuals is the
 * hub: the setters call it, and it runs calcXform before calcBounds, which reads the new matrix.
 * render then culls the sphere, sets the texture environment and lets the skin draw under that
 * matrix. Code that writes the transform fields directly has to call updateVisuals itself, or
 * matrix and sphere stay stale. Counters and debug bits are shared through the global OQA.
 */
#include "engine/gfx/Renderable.h"

#include <GL/gl.h>

#include <cmath>

#include "engine/core/DebugFlags.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertyUColor.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/GLCheck.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/VertexBuffer.h"

OQA_IMPLEMENT_CLASS_ID(Renderable, 0xca6316f4u, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(Renderable))

namespace {

// Packed colour with a new alpha byte.
uint32_t withAlpha(uint32_t color, uint32_t alpha) { return (color & 0x00FFFFFFu) | (alpha << 24); }

bool isOne(const Vector& v) { return v.x == 1.0f && v.y == 1.0f && v.z == 1.0f; }

float distance(const Vector& a, const Vector& b) {
    const Vector d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void container3(PropertyContainer* parent, const wchar_t* name, Vector* v) {
    PropertyContainer* c = new PropertyContainer(name, 0);
    c->appendChild(new PropertyFloat(L"x", 0, &v->x));
    c->appendChild(new PropertyFloat(L"y", 0, &v->y));
    c->appendChild(new PropertyFloat(L"z", 0, &v->z));
    parent->appendChild(c);
}

void setVertex(Vertex* v, float x, float y, float z, uint32_t color) {
    v->u = 0.0f;
    v->v = 0.0f;
    v->color = color;
    v->x = x;
    v->y = y;
    v->z = z;
}

// A dashed circle: 64 points taken as 32 separate line pairs, angles
// (first + i) * 6.28 / 64.
void drawDashedCircle(const Vector& centre, float radius, float z, uint32_t color, int first) {
    VertexBuffer buffer(64);
    for (int i = 0; i < 64; ++i) {
        // Points 0-1, 2-3 and so on are joined and the steps between the pairs left open; 6.28 is
        // just under a full turn.
        const float angle = static_cast<float>(first + i) * 6.28f / 64.0f;
        setVertex(&buffer.data[i], centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), z,
                  color);
    }
    buffer.markWritten();
    buffer.draw(nullptr, VertexBuffer::PRIM_LINES);
}

void drawCross(const Vector& centre, float half, float z, uint32_t color) {
    VertexBuffer buffer(4);
    setVertex(&buffer.data[0], centre.x - half, centre.y, z, color);
    setVertex(&buffer.data[1], centre.x + half, centre.y, z, color);
    setVertex(&buffer.data[2], centre.x, centre.y - half, z, color);
    setVertex(&buffer.data[3], centre.x, centre.y + half, z, color);
    buffer.markWritten();
    buffer.draw(nullptr, VertexBuffer::PRIM_LINES);
}

}  // namespace

Renderable::Renderable() = default;

Renderable::~Renderable() {
    if (bOwnsSkin && pSkin) {
        pSkin->requestDelete();
        pSkin = nullptr;
    }
}

void Renderable::deleteSkin() {
    if (pSkin) {
        pSkin->requestDelete();
        pSkin = nullptr;
    }
}

void Renderable::setTransform(Skin* skin, const Vector* newPosition, const Vector* newRotation,
                              const Vector* newScale, const Matrix* matrix) {
    // Null keeps the present skin, so this call cannot remove one.
    if (skin) pSkin = skin;
    if (newPosition) position = *newPosition;
    if (newRotation) rotation = *newRotation;
    if (newScale) scale = *newScale;
    if (matrix) postXform = *matrix;
    updateVisuals();
}

void Renderable::setScale(float s) {
    scale.x = s;
    scale.y = s;
    updateVisuals();
}

void Renderable::setPostScale(const Vector& v) {
    postScale = v;
    updateVisuals();
}

// Writing through the pointer changes only the field; Xform and the bounds follow at the next
// updateVisuals.
Vector* Renderable::getPostScale() { return &postScale; }

void Renderable::setPostScaleXY(float s) {
    postScale.x = s;
    postScale.y = s;
    updateVisuals();
}

void Renderable::setMatrix(const Matrix& m) {
    postXform = m;
    updateVisuals();
}

void Renderable::setRenderState() {
    // Replace ignores the vertex colour, which is right just for opaque white, where modulating
    // would multiply by 1. Any other value, alpha included, needs modulate.
    if (OQA->pGraphics) OQA->pGraphics->setTexEnvReplace(color == 0xFFFFFFFFu);
}

// Each step multiplies on the right, so the last one written acts first on a point: scale, then
// rotation about z, x and y, then post-scale and translation. With a plain scale of 2, no rotation
// and position x 10, a local x of 3 lands at 2 * 3 + 10 = 16.
void Renderable::applyXform(Matrix* m) {
    m->translate(position.x, position.y, position.z);
    if (!isOne(postScale)) m->scale(postScale.x, postScale.y, postScale.z);
    if (rotation.y != 0.0f) m->rotateY(rotation.y);
    if (rotation.x != 0.0f) m->rotateX(rotation.x);
    if (rotation.z != 0.0f) m->rotateZ(rotation.z);

    const OqaGraphics* graphics = OQA->pGraphics;
    if (scaleMode == SCALE_ASPECT) {
        // Without a viewport the proportions are left as they are.
        float adjY = 1.0f;
        // With a logical aspect of 1.5 on a viewport aspect of 1.2, y is scaled by 1.25; the test
        // for 0 keeps the division defined.
        if (graphics && graphics->viewportAspect != 0.0f) adjY = graphics->fovAspect / graphics->viewportAspect;
        m->scale(scale.x, adjY * scale.y, scale.z);
    } else if (scaleMode == SCALE_PIXEL) {
        const Vector s = graphics ? multiplyComponents(scale, graphics->pixelScale) : scale;
        m->scale(s.x, s.y, s.z);
    } else if (!isOne(scale)) {
        m->scale(scale.x, scale.y, scale.z);
    }
}

void Renderable::calcXform() {
    Matrix m = postXform;
    applyXform(&m);
    // The skin's own step: its origin lands on the position.
    if (pSkin) m.translate(-pSkin->origin.x, -pSkin->origin.y, -pSkin->origin.z);
    Xform = m;

    if (bHasInvXform) {
        ++OQA->invXforms;
        // A scale of 0 on one axis is enough to make the matrix singular, so objects with
        // bHasInvXform must not be shrunk to exactly 0.
        if (!invXform.setInverseOf(Xform)) OQA_FATAL(L"Matrix inversion failed.");
    }
}

void Renderable::calcBounds() {
    // boundsCentre and boundsRadius keep their old values here, which is why the bounds and
    // collision tests assert that bSkipVisibility is off.
    if (bSkipVisibility) return;
    if (pSkin) {
        boundsCentre = transformPoint(pSkin->centre, Xform);
        // Measuring between transformed points puts the scale into the radius: a 6 by 8 skin
        // centred on 0 has its corner at (3, 4), giving 5 unscaled and 10 at scale 2.
        boundsRadius = distance(transformPoint(pSkin->getBoundsCorner(), Xform), boundsCentre);
    } else {
        boundsCentre = transformPoint(Vector(), Xform);
        boundsRadius = 0.0f;
    }
}

void Renderable::calcVisibility() {
    if (bSkipVisibility) {
        bVisible = true;
        return;
    }
    // Nothing to cull against outside a context with a camera.
    const Context* context = OQA->currentContext;
    const Camera* camera = context ? context->pCamera : nullptr;
    if (!camera) {
        bVisible = true;
        return;
    }
    const Rect view = camera->getVisibleRect(boundsCentre.z, camera->eye.x, camera->eye.y, camera->eye.z);
    const Vector& c = boundsCentre;
    // The sphere is tested as a square, so near a corner of the view an object can count as
    // visible though its circle misses, at the cost of a needless draw. With the view's right edge
    // at 100, a centre at 105 and radius 5 still pass, since 100 is not greater than 100.
    const float r = boundsRadius;
    // Touching the visible rectangle counts as visible.
    bVisible = !(view.left > c.x + r || c.x - r > view.right || c.y - r > view.top || view.bottom > c.y + r);
}

void Renderable::updateVisuals() {
    ++OQA->updateVisuals;
    lastUpdateFrame = OQA->frameCount;
    calcXform();
    calcBounds();
}

void Renderable::render() {
    // Hidden objects are not even counted.
    if (bHidden) return;

    // Culling.
    calcVisibility();
    ++OQA->renderablesConsidered;
    if (!bVisible) return;
    ++OQA->renderablesDrawn;

    // Without an OpenGL context (tools, headless runs) only the counting happens.
    OqaGraphics* graphics = OQA->pGraphics;
    if (!graphics || !graphics->glContext) return;

    // The texture environment for the colour.
    setRenderState();

    // Debug marking: objects whose transform changed this frame are
    // highlighted; outside release mode so are the object under the pointer
    // (with its collision circle) and the focus object (outlined).
    const int savedDebugLevel = OQA->debugLevel;
    if ((OQA->debugLevel & DEBUG_CHANGED_XFORM) && lastUpdateFrame == OQA->frameCount)
        OQA->debugLevel |= DEBUG_WHITE_OVERLAY;
    if (!OQA->bReleaseMode) {
        if (isUnderPointerTop()) OQA->debugLevel |= DEBUG_WHITE_OVERLAY | DEBUG_COLLISION_CIRCLES;
        if (hasFocus()) OQA->debugLevel |= DEBUG_OUTLINE;
    }

    // The skin, under the world transform.
    graphics->setDrawTransform(&Xform);
    if (pSkin) pSkin->draw(this);

    // Circles and crosses.
    if (!bSkipVisibility && (OQA->debugLevel & (DEBUG_COLLISION_CIRCLES | DEBUG_BOUNDS_CIRCLES))) {
        // The shapes are built in world coordinates, so the object's own transform must not be
        // applied a second time.
        graphics->resetWorldTransform();
        drawDebugShapes(OQA->debugLevel);
    }

    // The debug bits as they were.
    OQA->debugLevel = savedDebugLevel;
}

void Renderable::drawDebugShapes(int debugBits) {
    // The top byte is alpha: 255 gives 127, so the circles fade with the object.
    const uint32_t halfAlpha = (color >> 24) / 2;
    if (debugBits & DEBUG_COLLISION_CIRCLES) {
        const uint32_t red = withAlpha(0x000000FFu, halfAlpha);
        // Starting one step later puts these dashes into the gaps of the bounds circle when both
        // are shown and collisionSensitivity is 1.
        drawDashedCircle(boundsCentre, boundsRadius * collisionSensitivity, position.z, red, 1);
    }
    if (debugBits & DEBUG_BOUNDS_CIRCLES) {
        drawDashedCircle(boundsCentre, boundsRadius, position.z, withAlpha(color, halfAlpha), 0);
        drawCross(position, 3.0f, position.z, 0x80FFFFFFu);
        drawCross(boundsCentre, 2.0f, boundsCentre.z, 0x800000FFu);
    }
}

bool Renderable::isPointOver(const Vector& p) {
    if (!pSkin) return false;
    // world2local asserts bHasInvXform, so an object with a skin but no inverse must not get here;
    // isUnderPointer filters such objects out.
    const Vector local = world2local(p);
    return pSkin->isPointOver(local.x, local.y);
}

bool Renderable::isUnderPointer() {
    // Only objects that keep their inverse transform take part in pointer
    // tests; the rest (panels, labels, pictures) are never picked.
    if (bSkipVisibility || !bVisible || !bHasInvXform) return false;
    return isPointOver(findContext()->pointerPos);
}

bool Renderable::isPointInsideBounds(const Vector& p, float factor) {
    OQA_ASSERT(!bSkipVisibility);
    return isWithinDistance(boundsCentre, p, factor * boundsRadius);
}

bool Renderable::isPointInsideCollisionBounds(const Vector& p) {
    OQA_ASSERT(!bSkipVisibility);
    return isWithinDistance(boundsCentre, p, boundsRadius * collisionSensitivity);
}

bool Renderable::boundsIntersecting(Renderable* other) {
    OQA_ASSERT(!bSkipVisibility && !other->bSkipVisibility);
    return isWithinDistance(boundsCentre, other->boundsCentre, boundsRadius + other->boundsRadius);
}

bool Renderable::collide(Renderable* other) {
    ++OQA->collisions;
    OQA_ASSERT(!bSkipVisibility && !other->bSkipVisibility);
    // Radii 10 and 6 with sensitivities 0.5 and 1 give a limit of 5 + 6 = 11, where
    // boundsIntersecting would use 16.
    return isWithinDistance(boundsCentre, other->boundsCentre,
                           other->boundsRadius * other->collisionSensitivity + boundsRadius * collisionSensitivity);
}

Vector Renderable::local2world(const Vector& p) {
    // The warp comes before the matrix here, and world2local undoes the two in reverse order, so a
    // skin's unwarpPoint has to invert its warpPoint.
    const Vector q = pSkin ? pSkin->warpPoint(p) : p;
    return transformPoint(q, Xform);
}

Vector Renderable::world2local(const Vector& p) {
    OQA_ASSERT(bHasInvXform);
    const Vector q = transformPoint(p, invXform);
    return pSkin ? pSkin->unwarpPoint(q) : q;
}

void Renderable::netSerialize(Packet& packet) {
    OqaBase::netSerialize(packet);
    if (packet.bWriting) return;
    // Read from a file or a peer: a transform that cannot be inverted is
    // malformed input, not the fatal error it is for the program's own.
    if (bHasInvXform) {
        // The same product as in calcXform, built aside first, because updateVisuals below would
        // run into the fatal error there. A change to the order of steps in calcXform has to be
        // made here too.
        Matrix m = postXform;
        applyXform(&m);
        if (pSkin) m.translate(-pSkin->origin.x, -pSkin->origin.y, -pSkin->origin.z);
        Matrix inverse;
        if (!inverse.setInverseOf(m)) {
            packet.setError(L"Transform that cannot be inverted.");
            postXform = Matrix();
            position = Vector();
            rotation = Vector();
            scale = Vector(1.0f, 1.0f, 1.0f);
        }
    }
    updateVisuals();
}

void Renderable::addPropertiesTo(PropertyContainer* container) {
    // The properties are given only the addresses of fields, so nothing here recomputes Xform or
    // the bounds after a value is written through them; netSerialize ends with updateVisuals for
    // that reason.
    OqaBase::addPropertiesTo(container);
    container->appendChild(new PropertyFloat(L"collisionSensitivity", 0, &collisionSensitivity));
    container3(container, L"position", &position);
    container3(container, L"rotation", &rotation);
    container3(container, L"scale", &scale);
    container->appendChild(new PropertyUColor(L"color", 0, &color));
    if (!bOwnsSkin)
        container->appendChild(new PropertyPointer(L"pSkin", Property::PROPERTY_RESOURCE,
                                                   reinterpret_cast<OqaBase**>(&pSkin), &Skin::classRecord));
}
