#include "engine/gfx/Camera.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/gfx/GLCheck.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/OqaGraphics.h"

OQA_IMPLEMENT_CLASS_ID(Camera, 0xa3626d09u, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(Camera))

float Camera::getHalfScreenWidth() {
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    return graphics ? static_cast<float>(graphics->logicalWidth) * 0.5f : 0.0f;
}

Camera::Camera() {
    const OqaGraphics* graphics = OQA->pGraphics;
    eye = Vector(0.0f, 0.0f, -getHalfScreenWidth());
    aspectRatio = graphics ? graphics->fovAspect : 0.0f;
    Camera::tick(0.0, 0.0);
}

void Camera::tick(double, double) {
    // How much of a world unit one screen unit is at the look plane, at most 1.
    const float halfWidth = getHalfScreenWidth();
    const float k = halfWidth > 0.0f ? std::min(1.0f, (target.z - eye.z) / halfWidth) : 1.0f;

    // The sub-pixel offset, from viewport pixels to world units.
    Vector offset;
    if (const OqaGraphics* graphics = OQA->pGraphics) {
        const Vector unitsPerPixel = graphics->getViewportScale();
        offset.x = graphics->subPixelOffset[0] * unitsPerPixel.x * k;
        offset.y = graphics->subPixelOffset[1] * unitsPerPixel.y * k;
    }

    // The drawn positions, cut to whole units when snapping.
    Vector snappedEye = eye;
    Vector snappedTarget = target;
    if (bSnapToPixels) {
        snappedEye.x = std::trunc(eye.x);
        snappedEye.y = std::trunc(eye.y);
        snappedTarget.x = std::trunc(target.x);
        snappedTarget.y = std::trunc(target.y);
    }
    renderEye = Vector(snappedEye.x + offset.x, snappedEye.y + offset.y, eye.z);
    renderTarget = Vector(snappedTarget.x + offset.x, snappedTarget.y + offset.y, target.z);
}

void Camera::render() {
    // Gathered draws belong to the projection they were made under.
    if (OQA->pGraphics) OQA->pGraphics->flushDrawing();
    OQA_GL(glMatrixMode( GL_PROJECTION ));
    OQA_GL(glLoadIdentity());
    // Left and right swapped: the view looks along +z and x stays to the right.
    OQA_GL(glFrustum(1,-1,-aspectRatio,aspectRatio,1,999999));
    Matrix::lookAt(renderEye, renderTarget, Vector(std::sin(roll), std::cos(roll), 0.0f));
    OQA_GL(glMatrixMode( GL_MODELVIEW ));
}

void Camera::postTick(double, double) {}

float Camera::getDepthScale(float z) const {
    const float halfWidth = getHalfScreenWidth();
    return halfWidth > 0.0f ? (z - eye.z) / halfWidth : 0.0f;
}

Rect Camera::getVisibleRect(float z, float centreX, float centreY, float eyeZ) const {
    const float d = z - eyeZ;
    return Rect(centreX - d, centreY + d * aspectRatio, centreX + d, centreY - d * aspectRatio);
}

Vector Camera::screenToWorld(float x, float y, float z) const {
    const float d = target.z - eye.z;
    const float k = getDepthScale(z);
    return Vector(k * x + eye.x - d, k * y + eye.y - aspectRatio * d, z);
}

Vector Camera::worldToScreen(float x, float y, float z) const {
    const float d = target.z - eye.z;
    const float k = getDepthScale(z);
    if (k == 0.0f) return Vector(0.0f, 0.0f, z);
    return Vector((x - (eye.x - d)) / k, (y - (eye.y - aspectRatio * d)) / k, z);
}
