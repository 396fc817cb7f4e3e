/*
 * Lays a striped mesh along a path once, then scrolls its texture until a second has passed. The
 * constructor builds the mesh in steps, source picture before layout and strip indices last; tick
 * changes just the tiling and rebuilds the indices.
 */
#include "game/effects/WarningBeam.h"

#include "game/effects/EffectSkinSource.h"
#include "game/paths/BezierPath.h"
#include "game/paths/MeshSkin.h"

WarningBeam::WarningBeam(const BezierPath& path) {
    pathLength = path.totalLength;
    auto* skin = new MeshSkin();
    skin->init(32, 2);
    skin->setFromQuad(findEffectQuad(L"warningBeam:0"), false, false, false);
    skin->layoutAlongPathFraction(path);
    skin->buildStripIndices();
    pSkin = skin;
    bOwnsSkin = true;
    position = path.evaluate(0.0f, nullptr, true, true);
    color = 0xffffff00u;
    updateVisuals();
}

// The cast is unchecked; it holds because the constructor installs a MeshSkin, so pSkin must not
// be replaced by another kind of skin.
MeshSkin* WarningBeam::mesh() const { return static_cast<MeshSkin*>(pSkin); }

void WarningBeam::tick(double, double delta) {
    elapsed += delta;
    // The stripes crawl forward a quarter texture a second.
    mesh()->setTextureTiling(false, static_cast<float>(-0.25 * elapsed), 0.0f, pathLength, 0.0f);
    mesh()->buildStripIndices();
    if (elapsed > 1.0) bDestroyRequested = true;
}
