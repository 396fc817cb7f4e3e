// The strip along an editor path: its construction from a picture, the
// swelling and off-centre band its skin builds, the picture the resource
// picker sets, and the same band after a level file.
#include "game/level/EditorBezierStrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Quad.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorBezierVertex.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"
#include "game/paths/BezierStripSkin.h"
#include "support/EditorPathKnots.h"
#include "support/ExpectVector.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

namespace {

// The skin's vertex pair of column i.
Vector stripVertex(const EditorBezierStrip& strip, int i) {
    // i counts single vertices: column c owns vertices 2c and 2c + 1, as stripThickness pairs
    // them. The cast is unchecked, so the strip needs its BezierStripSkin before this is called.
    const auto* skin = static_cast<const BezierStripSkin*>(strip.pSkin);
    const Vertex& v = skin->vertexBuffer.data[i];
    return Vector(v.x, v.y, v.z);
}

float stripThickness(const EditorBezierStrip& strip, int column) {
    const Vector d = stripVertex(strip, 2 * column) - stripVertex(strip, 2 * column + 1);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// As the editor makes one: built, replicated, its settings handed over.
void replicateStrip(EditorBezierStrip& strip) {
    // Settings such as deformSegments and skinBulge are assigned before this, because the tests
    // read the finished vertices straight afterwards. Changes made later go through onEdited.
    strip.netPostReplicate();
    strip.netPostReplicateLate();
}

}  // namespace

TEST(EditorBezierStrip, ConstructionLaysAStraightPathAsLongAsThePicture) {
    LoggedEngine logged;
    EditingScope editing;
    Quad quad;
    quad.setSize(200, 20);
    EditorBezierStrip strip;
    strip.construct(&quad);
    EXPECT_EQ(strip.pRefQuad, &quad);
    ASSERT_EQ(strip.liveVertices().size(), 2u);
    // The picture is 200 wide and the path is centred on the origin, so its ends lie at -100 and
    // 100. A tangent is a third of the 200, which spaces the control points of the cubic evenly.
    expectNear(strip.vertexAt(0)->vertex, {-100, 0, 0});
    expectNear(strip.vertexAt(1)->vertex, {100, 0, 0});
    expectNear(strip.vertexAt(0)->tangent, {66.67f, 0, 0}, 1e-2f);
    expectNear(strip.vertexAt(1)->tangent, {66.67f, 0, 0}, 1e-2f);
    EXPECT_NEAR(strip.totalLength, 200.0f, 1e-3f);
    // The picker sets the reference quad.
    RuntimeClass* resourceClass = nullptr;
    // The result is the address of the pRefQuad member, not of the quad, so writing through it
    // replaces the strip's picture.
    EXPECT_EQ(strip.getEditableResource(&resourceClass), reinterpret_cast<OqaBase**>(&strip.pRefQuad));
    EXPECT_EQ(resourceClass, &Quad::classRecord);
}

TEST(EditorBezierStrip, BulgeAndOffCentre) {
    LoggedEngine logged;
    EditingScope editing;
    Quad quad;
    quad.setSize(200, 20);
    EditorBezierStrip strip;
    strip.construct(&quad);
    strip.deformSegments = 9;
    strip.skinBulge = 1.0f;
    replicateStrip(strip);
    ASSERT_NE(dynamic_cast<BezierStripSkin*>(strip.pSkin), nullptr);
    // Nine columns put column 4 in the middle. Full bulge takes the thickness from 0 up to the
    // picture's height of 20 there and back to 0; the last column gets a tolerance for rounding.
    EXPECT_EQ(stripThickness(strip, 0), 0.0f);
    EXPECT_NEAR(stripThickness(strip, 4), 20.0f, 1e-4f);
    EXPECT_LT(stripThickness(strip, 8), 1e-4f);
    // Vertex 8 is the first of column 4; a centred band puts half of its 20 on either side of the
    // path.
    expectNear(stripVertex(strip, 8), {0, 10, 0});
    // Wholly off-centre: the band left of the path, the path its right edge.
    strip.skinBulge = 0.0f;
    // With the bulge back at 0 the band is 20 thick throughout, so the full offset moves its edges
    // from 10 and -10 to 20 and 0.
    strip.skinOffcenter = 1.0f;
    strip.onEdited();
    for (int c = 0; c < 9; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(stripVertex(strip, 2 * c).y, 20.0f, 1e-4f);
        EXPECT_NEAR(stripVertex(strip, 2 * c + 1).y, 0.0f, 1e-4f);
    }
}

TEST(EditorBezierStrip, LevelFileGivesTheSameBand) {
    LoggedEngine logged;
    LevelPictures pictures;
    Quad quad;
    quad.setSize(100, 30);
    // Registered under a name so that reading the file can resolve the picture to this same
    // object, which the pRefQuad check below relies on.
    OQA->pResourceManager->addResource(L"stripTestRock:0", &quad);
    EditorLevel* level = makeTestLevel();
    auto* strip = new EditorBezierStrip();
    strip->editorObjectUID = 50;
    shapeEditorPath(strip, {{{-150, 0, 0}, {50, 60, 0}}, {{150, 40, 0}, {80, -20, 0}}});
    strip->pRefQuad = &quad;
    strip->deformSegments = 6;
    strip->skinBulge = 0.5f;
    strip->skinOffcenter = 0.25f;
    level->layers[EditorLevel::LAYER_FRONT]->appendChild(strip);
    replicateStrip(*strip);
    std::vector<Vector> written;
    // Six columns of two vertices make 12. They are copied by value because the strip's level is
    // deleted before the comparison.
    for (int i = 0; i < 12; ++i) written.push_back(stripVertex(*strip, i));
    std::vector<uint8_t> bytes = LevelFile::write(level);
    delete level;
    std::wstring reason;
    EditorLevel* read = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason);
    ASSERT_NE(read, nullptr) << std::string(reason.begin(), reason.end());
    auto* loaded = dynamic_cast<EditorBezierStrip*>(read->findSceneryByUID(50));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->pRefQuad, &quad);
    EXPECT_EQ(loaded->deformSegments, 6);
    ASSERT_NE(dynamic_cast<BezierStripSkin*>(loaded->pSkin), nullptr);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        expectNear(stripVertex(*loaded, i), written[static_cast<size_t>(i)], 1e-3f);
    }
    delete read;
}

TEST(EditorBezierStrip, TooManyColumnsAreRefused) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorLevel* level = makeTestLevel();
    auto* strip = new EditorBezierStrip();
    strip->editorObjectUID = 50;
    shapeEditorPath(strip, {{{0, 0, 0}, {10, 0, 0}}, {{50, 0, 0}, {10, 0, 0}}});
    // Writing still yields bytes for this count; it is the reader that turns them down, with a
    // null level and the reason.
    strip->deformSegments = 1025;
    level->layers[EditorLevel::LAYER_FRONT]->appendChild(strip);
    std::vector<uint8_t> bytes = LevelFile::write(level);
    delete level;
    std::wstring reason;
    EXPECT_EQ(LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason), nullptr);
    EXPECT_EQ(reason, L"strip with too many columns");
}
