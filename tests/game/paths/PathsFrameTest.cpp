// One headless frame with a rippling lattice and a strip along a curve, read
// back; with OQA_SCREENSHOT_DIR set it is also saved for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Renderable.h"
#include "game/level/EditorBezierPath.h"
#include "support/EditorPathKnots.h"
#include "game/paths/BezierStripSkin.h"
#include "game/paths/MeshSkin.h"
#include "support/GraphicsScene.h"

namespace {

// With OQA_SCREENSHOT_DIR unset this returns before grabbing anything, so an ordinary run writes
// no files. A failed ASSERT_NE leaves only this helper; the caller still goes on to its pixel
// checks.
void saveFrame(GraphicsScene& scene, const char* name) {
    const char* dir = std::getenv("OQA_SCREENSHOT_DIR");
    if (!dir) return;
    std::unique_ptr<MemoryImageFile> frame(scene.graphics->grabFrame());
    ASSERT_NE(frame, nullptr);
    const std::string path = std::string(dir) + "/" + name;
    frame->saveJPG(std::wstring(path.begin(), path.end()) + L".jpg", 95);
    frame->saveTGA(std::wstring(path.begin(), path.end()) + L".tga");
}

}  // namespace

class PathsFrame : public DrawingTest {};

TEST_F(PathsFrame, RipplingLatticeAndStripAlongACurve) {
    // A 16 x 4 lattice of 300 x 100 centred on (-200, 100), rippled from its
    // centre after being restored from its rest shape.
    MeshSkin* mesh = new MeshSkin();
    mesh->init(16, 4);
    mesh->setSize(300, 100);
    mesh->layoutRectangle(-1, -1);
    mesh->freezeGrid();
    mesh->unfreezeGrid();
    mesh->applyRadialWave(0, {0, 0}, 0, 0, 10, 12, -1);
    mesh->buildStripIndices();
    Renderable lattice;
    // The test never deletes the mesh itself; this flag leaves that to the renderable.
    lattice.bOwnsSkin = true;
    lattice.color = 0xFF00FF00u;
    const Vector latticeAt(-200, 100, 0);
    lattice.setTransform(mesh, &latticeAt, nullptr, nullptr, nullptr);

    // A strip 30 thick along a curve from (-300, -150) to (300, -100).
    EditorBezierPath path;
    shapeEditorPath(&path, {{{-300, -150}, {300, 0}}, {{300, -100}, {0, 300}}});
    Quad refQuad;
    refQuad.setSize(100, 30);
    BezierStripSkin* strip = new BezierStripSkin(&path);
    strip->setDeformSegments(32);
    strip->setSkinMap1to1(false);
    strip->setRefQuad(&refQuad);
    strip->setSkinThicknessScale(1);
    strip->setSkinBulge(0.5f);
    strip->setSkinOffcenter(0.5f);
    Renderable band;
    // Locals are destroyed in reverse order, so band goes before refQuad and path, whose addresses
    // the strip was given.
    band.bOwnsSkin = true;
    band.color = 0xFF0000FFu;
    const Vector bandAt;
    band.setTransform(strip, &bandAt, nullptr, nullptr, nullptr);

    // Both shapes must be drawn before the frame is grabbed or any pixel is read.
    lattice.render();
    band.render();
    saveFrame(*scene, "paths-frame");

    struct Case {
        const char* name;
        Vector at;
        uint32_t rgb;
    };
    // Taken from the curve itself, so the strip's middle and the spot beside it follow any change
    // of the knots.
    const Vector middle = path.evaluateFraction(0.5f, nullptr, false, false);
    // The lattice spans x from -350 to -50 and y from 50 to 150. (-330, 80) is therefore 20 inside
    // the left edge, (-200, 175) is 25 above the top and (-20, 100) is 30 beyond the right edge,
    // which leaves room for the ripple.
    const Case cases[] = {
        {"lattice centre", {-200, 100, 0}, 0x00FF00u},
        {"lattice left part", {-330, 80, 0}, 0x00FF00u},
        {"above the lattice", {-200, 175, 0}, 0u},
        {"right of the lattice", {-20, 100, 0}, 0u},
        {"strip start", {-295, -150, 0}, 0x0000FFu},
        {"strip middle", middle, 0x0000FFu},
        {"beside the strip", {middle.x - 40, middle.y + 40, 0}, 0u},
        {"far from both", {250, 200, 0}, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t pixel = scene->pixelAt(static_cast<int>(c.at.x), static_cast<int>(c.at.y));
        // The cases hold 24 bits of colour and the OR adds full alpha, so an rgb of 0 expects
        // opaque black, where neither shape has drawn. Each comparison has a tolerance of 8.
        EXPECT_TRUE(sameColour(pixel, 0xFF000000u | c.rgb, 8));
    }
    EXPECT_EQ(scene->graphics->firstGLError, 0u);
}
