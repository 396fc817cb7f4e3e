// One frame per family drawn headless from the generated data set: the effect
// skins, the beams, the zone strips with a warning line, and the expanding
// rings; each read back, saved as a PNG for review, and checked where its
// drawings stand.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
#include "game/effects/CrazyBeamVisual.h"
#include "game/effects/CurveRibbonSkin.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/effects/EffectQuadStrip.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/effects/ElectroBeam.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/LaserVisual.h"
#include "game/effects/LightningVisual.h"
#include "game/effects/PlasmaVisual.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/effects/StripBeam.h"
#include "game/effects/TaperMesh.h"
#include "game/effects/UziTracer.h"
#include "game/effects/WarningBeam.h"
#include "game/paths/BezierPath.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

constexpr uint32_t BEAMS_BACKGROUND = 0xFF201008u;

// The data set's pictures of the beams, strips and rings.
struct BeamFramePictures {
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> textures;
    BeamFramePictures() {
        OQA->pResourceManager = &resources;
        for (const wchar_t* name : {L"crazyBeam", L"lightning", L"plasmaSmooth", L"plasmaNoise", L"laser",
                                    L"flareSmall", L"bulletUzi", L"electroBeam1", L"warningBeam", L"warningStrip",
                                    L"ringB", L"ringC", L"ringD"}) {
            textures.emplace_back(new Texture(std::wstring(L"gfx/") + name + L".tga", 0));
            Texture* t = textures.back().get();
            resources.addResource(name, t);
            for (size_t i = 0; i < t->skins.size(); ++i)
                resources.addResource(name + std::wstring(L":") + std::to_wstring(i), t->skins[i]);
        }
    }
    ~BeamFramePictures() {
        textures.clear();
        OQA->pResourceManager = nullptr;
    }
    Quad* frame(const wchar_t* name) { return dynamic_cast<Quad*>(resources.find(name, true)); }
};

int beamPixelsLit(const GraphicsScene& scene, int left, int bottom, int right, int top) {
    int lit = 0;
    for (int y = bottom; y < top; y += 2)
        for (int x = left; x < right; x += 2)
            if (!sameColour(scene.pixelAt(x, y), BEAMS_BACKGROUND, 40)) ++lit;
    return lit;
}

// Samples along a circle or a line that show the background itself (a strip
// drawn with transparent texels there): the ink stripes differ from it by
// little more than the tolerance that beamPixelsLit allows, so this looks
// closer.
int backgroundGapsOnCircle(const GraphicsScene& scene, int cx, int cy, float radius) {
    int gaps = 0;
    for (int k = 0; k < 720; ++k) {
        const float a = TWO_PI * float(k) / 720.0f;
        const int x = int(std::lround(float(cx) + radius * std::cos(a)));
        const int y = int(std::lround(float(cy) + radius * std::sin(a)));
        if (sameColour(scene.pixelAt(x, y), BEAMS_BACKGROUND, 6)) ++gaps;
    }
    return gaps;
}
int backgroundGapsOnRow(const GraphicsScene& scene, int left, int right, int y) {
    int gaps = 0;
    for (int x = left; x < right; ++x)
        if (sameColour(scene.pixelAt(x, y), BEAMS_BACKGROUND, 6)) ++gaps;
    return gaps;
}

// Opens the data set, builds the family under a blender, runs it for the
// seconds, draws one frame and saves it.
void drawBeamFamily(const std::string& pngName, double seconds,
                    const std::function<void(BeamFramePictures&, ContextBlender&, OqaBase&)>& build,
                    const std::function<void(const GraphicsScene&)>& check) {
    const std::string archive = std::string(OQA_APP_DIR) + "/QV5demo.dat";
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    GraphicsScene scene;
    scene.files.useWad(utf8ToWide(archive));
    scene.files.bBypassWad = false;
    BeamFramePictures pictures;
    seedProgramRandom(5100);
    {
        // Holds what the drawings refer to (paths) until after they are gone.
        OqaBase keep;
        ContextBlender blender;
        blender.clearColor = BEAMS_BACKGROUND;
        build(pictures, blender, keep);
        const double dt = 1.0 / 60;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) blender.tickContents(i * dt, dt);
        blender.pCamera->tick(0, 0);
        scene.beginFrame(BEAMS_BACKGROUND);
        blender.render();
        glFinish();
        std::vector<uint32_t> pixels(800 * 480);
        glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const std::string png = testOutputPath(pngName);
        EXPECT_TRUE(writePng(png, 800, 480, pixels)) << png;
        check(scene);
    }
}

// A renderable that shows one skin it owns.
Renderable* showEffectSkin(Skin* skin, const Vector& at, uint32_t colour) {
    auto* r = new Renderable();
    r->pSkin = skin;
    r->bOwnsSkin = true;
    r->bSkipVisibility = true;
    r->position = at;
    r->color = colour;
    r->updateVisuals();
    return r;
}

}  // namespace

// Top left a travelling-wave arc, top right a ribbon along a curve, bottom
// left a scrolling strip, bottom right a mesh narrowing to a point.
TEST(BeamFamiliesFrame, EffectSkins) {
    SKIP_WITHOUT_WINDOW();
    drawBeamFamily(
        "game-effect-skins-frame.png", 0.5,
        [&](BeamFramePictures& pictures, ContextBlender& blender, OqaBase& keep) {
            auto* curve = new BezierPath();
            keep.appendChild(curve);
            curve->addKnot(Vector(0, 0, 0), Vector(100, 100, 0));
            curve->addKnot(Vector(250, 0, 0), Vector(100, -100, 0));
            auto* arc = new ElectricityArcSkin(ElectricityArcSkin::JITTER_FULL, 16);
            arc->setSourceSkin(*pictures.frame(L"lightning:0"));
            arc->setLength(300, 1, 0);
            arc->taper = 0.5f;
            arc->tick(0, 0.1);
            blender.appendChild(showEffectSkin(arc, Vector(-200, 120, 0), 0xffffffffu));
            auto* ribbon = new CurveRibbonSkin(24);
            ribbon->setSourceSkin(*pictures.frame(L"crazyBeam:0"));
            ribbon->setPath(curve);
            ribbon->taper = 0.5f;
            ribbon->bTextureByLength = true;
            ribbon->layAlongPath(0, curve->totalLength, 0, curve->totalLength);
            blender.appendChild(showEffectSkin(ribbon, Vector(70, 80, 0), 0xffffffffu));
            auto* strip = new EffectQuadStrip();
            strip->setSourceSkin(*pictures.frame(L"warningBeam:0"));
            strip->setLength(300);
            blender.appendChild(showEffectSkin(strip, Vector(-200, -120, 0), 0xff0080ffu));
            auto* mesh = new TaperMesh(8, 2);
            mesh->setSourceSkin(*pictures.frame(L"crazyBeam:0"));
            mesh->setShape(300, 48, 0);
            blender.appendChild(showEffectSkin(mesh, Vector(200, -120, 0), 0xffffffffu));
        },
        [](const GraphicsScene& scene) {
            EXPECT_GT(beamPixelsLit(scene, -350, 90, -50, 150), 200) << "arc";
            EXPECT_GT(beamPixelsLit(scene, 70, 80, 320, 180), 200) << "ribbon";
            // One texel per unit: the picture once per texture width.
            EXPECT_GT(beamPixelsLit(scene, -350, -130, -50, -110), 100) << "strip";
            // Wide at -x, a point at +x.
            EXPECT_GT(beamPixelsLit(scene, 60, -140, 100, -100), 100) << "mesh, wide end";
            EXPECT_EQ(beamPixelsLit(scene, 356, -140, 380, -100), 0) << "mesh, past its point";
            EXPECT_EQ(beamPixelsLit(scene, -40, -20, 40, 20), 0) << "the middle stays empty";
        });
}

// From the top: crazy beam, lightning, plasma hitting; on the right a laser
// and an uzi tracer; at the bottom a strike and a warning along one path.
TEST(BeamFamiliesFrame, Beams) {
    SKIP_WITHOUT_WINDOW();
    drawBeamFamily(
        "game-beams-frame.png", 0.1,
        [&](BeamFramePictures&, ContextBlender& blender, OqaBase&) {
            BezierPath strike;
            strike.addKnot(Vector(-350, -150, 0), Vector(100, -50, 0));
            strike.addKnot(Vector(-50, -150, 0), Vector(100, 50, 0));
            BezierPath warning;
            warning.addKnot(Vector(50, -150, 0), Vector(100, -50, 0));
            warning.addKnot(Vector(350, -150, 0), Vector(100, 50, 0));
            BeamVisual* beams[3] = {new CrazyBeamVisual(), new LightningVisual(), new PlasmaVisual()};
            for (int i = 0; i < 3; ++i) {
                beams[i]->position = Vector(-350, 170 - 80.0f * static_cast<float>(i), 0);
                beams[i]->setLength(300, 0.5f, true);
                blender.appendChild(beams[i]);
            }
            blender.appendChild(new LaserVisual(3, Vector(50, 170, 0), 300, 0));
            blender.appendChild(new UziTracer(Vector(50, 90, 0), Vector(350, 90, 0)));
            blender.appendChild(new ElectroBeam(strike));
            blender.appendChild(new WarningBeam(warning));
        },
        [](const GraphicsScene& scene) {
            EXPECT_GT(beamPixelsLit(scene, -340, 140, -60, 200), 100) << "crazy beam";
            EXPECT_GT(beamPixelsLit(scene, -340, 70, -60, 110), 100) << "lightning";
            EXPECT_GT(beamPixelsLit(scene, -340, -10, -60, 30), 100) << "plasma";
            EXPECT_GT(beamPixelsLit(scene, 60, 160, 340, 180), 100) << "laser";
            EXPECT_GT(beamPixelsLit(scene, 200, 80, 360, 100), 20) << "uzi tracer";
            EXPECT_GT(beamPixelsLit(scene, -340, -200, -60, -100), 100) << "electric strike";
            EXPECT_GT(beamPixelsLit(scene, 60, -200, 340, -100), 100) << "warning beam";
        });
}

// A danger zone left and a safe zone right, a warning line along the bottom.
TEST(BeamFamiliesFrame, ZoneStripsAndAWarningLine) {
    SKIP_WITHOUT_WINDOW();
    drawBeamFamily(
        "game-zone-strips-frame.png", 1.0,
        [](BeamFramePictures& pictures, ContextBlender& blender, OqaBase&) {
            blender.appendChild(new DangerZoneStrip(Vector(-200, 20), 0, 150));
            blender.appendChild(new SafeZoneStrip(Vector(200, 20), 0, 100));
            auto* line = new StripBeam(*pictures.frame(L"warningBeam:0"), -0.25f);
            line->setLength(760);
            line->position = Vector(-380, -200, 0);
            line->color = 0xffff8000u;
            line->lifetime = 5.0;
            line->updateVisuals();
            blender.appendChild(line);
        },
        [](const GraphicsScene& scene) {
            // On the rings, not inside them nor far outside.
            EXPECT_GT(beamPixelsLit(scene, -370, -150, -30, 190), 1000) << "danger ring";
            EXPECT_EQ(beamPixelsLit(scene, -240, -20, -160, 60), 0) << "danger ring, inside";
            EXPECT_GT(beamPixelsLit(scene, 90, -90, 310, 130), 600) << "safe ring";
            EXPECT_EQ(beamPixelsLit(scene, 170, -10, 230, 50), 0) << "safe ring, inside";
            EXPECT_EQ(beamPixelsLit(scene, -20, -60, 20, 100), 0) << "between the rings";
            EXPECT_GT(beamPixelsLit(scene, -370, -205, 370, -195), 100) << "warning line";
            // Unbroken all the way round and along, across every repeat of
            // the stripe picture (3.5 round the danger ring, 2.25 round the
            // safe one, three along the line).
            EXPECT_EQ(backgroundGapsOnCircle(scene, -200, 20, 150.0f), 0) << "danger ring";
            EXPECT_EQ(backgroundGapsOnCircle(scene, 200, 20, 100.0f), 0) << "safe ring";
            EXPECT_EQ(backgroundGapsOnRow(scene, -378, 378, -200), 0) << "warning line";
        });
}

// Four rings after a second: growing, eased, with a late hole, and reversed.
TEST(BeamFamiliesFrame, ExpandingRings) {
    SKIP_WITHOUT_WINDOW();
    drawBeamFamily(
        "game-rings-frame.png", 1.0,
        [](BeamFramePictures& pictures, ContextBlender& blender, OqaBase&) {
            const wchar_t* names[4] = {L"ringC:0", L"ringB:0", L"ringD:0", L"ringC:0"};
            const Vector at[4] = {Vector(-200, 120), Vector(200, 120), Vector(-200, -120), Vector(200, -120)};
            for (int k = 0; k < 4; ++k) {
                auto* ring = new ExpandingRing(*pictures.frame(names[k]), 6, 0xffffffffu, at[k], 0, 200, 0.5, 0.5);
                ring->bEaseOut = k == 1 || k == 3;
                ring->bReverse = k == 3;
                blender.appendChild(ring);
            }
        },
        [](const GraphicsScene& scene) {
            // Plain: a disc of radius 100 at alpha 191; eased: 150.
            EXPECT_GT(beamPixelsLit(scene, -230, 100, -170, 140), 200) << "plain ring's middle";
            EXPECT_EQ(beamPixelsLit(scene, -200 + 115, 110, -200 + 125, 130), 0) << "plain ring's outside";
            EXPECT_GT(beamPixelsLit(scene, 200 + 110, 110, 200 + 140, 130), 5) << "eased ring's reach";
            EXPECT_GT(beamPixelsLit(scene, 200 + 60, -130, 200 + 90, -110), 20) << "reversed ring";
        });
}
