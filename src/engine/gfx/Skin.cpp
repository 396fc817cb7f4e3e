/*
 * Holds the size, centre and origin of a drawable shape, with base behaviour for other skins to
 * override: nothing drawn, no warping. Renderable builds its matrix from the origin and its sphere
 * from the centre and bounds corner, so after any of them changes its updateVisuals has to run.
 */
#include "engine/gfx/Skin.h"

#include <GL/gl.h>

#include "engine/core/Oqa.h"
#include "engine/gfx/GLCheck.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/OqaGraphics.h"

OQA_IMPLEMENT_CLASS(Skin, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(Skin))

void Skin::applyXform() {
    OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!graphics) {
        OQA_GL(glTranslatef(-origin.x, -origin.y, -origin.z));
        return;
    }
    // Onto the model-view as OpenGL holds it, and the draws' world transform with it.
    Matrix m;
    OQA_GL(glGetFloatv(GL_MODELVIEW_MATRIX, m.m));
    m.translate(-origin.x, -origin.y, -origin.z);
    // Without this, loadModelView could compare against a matrix remembered from before the
    // model-view changed and leave out a load that is needed.
    graphics->getStateCache().forgetModelView();
    graphics->setWorldTransform(&m);
}

bool Skin::isPointOver(float x, float y) const {
    const float halfW = size.width * 0.5f;
    const float halfH = size.height * 0.5f;
    // Half-open: at width 10, -5 is inside and 5 is not, so two skins side by side do not both
    // claim their shared edge.
    return x >= -halfW && x < halfW && y >= -halfH && y < halfH;
}

void Skin::draw(Renderable*) {}

Vector Skin::getBoundsCorner() const {
    return {centre.x + size.width * 0.5f, centre.y + size.height * 0.5f, centre.z};
}

Vector Skin::warpPoint(Vector p) const { return p; }
Vector Skin::unwarpPoint(Vector p) const { return p; }
Vector Skin::warpPointPrevious(Vector p) const { return p; }
Vector Skin::unwarpPointPrevious(Vector p) const { return p; }

void Skin::setOriginAlignment(unsigned anchor) {
    if (anchor > 9) return;
    // Keypad column (-1 left, 0 middle, +1 right) and row (-1 bottom, +1 top)
    // of each anchor; 0 is the centre like 5.
    static const signed char kColumn[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
    static const signed char kRow[10] = {0, -1, -1, -1, 0, 0, 0, 1, 1, 1};
    // Anchor 7 has column -1 and row 1: with size 100 by 40 and centre 0 the origin becomes (-50,
    // 20), the left-top corner.
    origin.x = centre.x + kColumn[anchor] * size.width * 0.5f;
    origin.y = centre.y + kRow[anchor] * size.height * 0.5f;
    origin.z = centre.z;
}
