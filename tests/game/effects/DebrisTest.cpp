// Debris and crystal splinters: the kinds' textures, the one draw behind a
// piece's speed and size, the flight under gravity with its head start, the
// fade window and the end of a piece that a render found outside the view,
// at the same frame in a world that never draws.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/core/FrameLimiter.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
#include "game/effects/CrystalDebrisEmitter.h"
#include "game/effects/CrystalDebrisPiece.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/DebrisPiece.h"
#include "game/effects/SparkParticle.h"
#include "platform/ProgramRandom.h"
#include "support/EffectPictures.h"

namespace {

// The texture names of an emitter's pieces, in order.
std::vector<std::wstring> pieceTextures(const EffectPictures& pictures, const OqaBase& emitter) {
    std::vector<std::wstring> names;
    for (BasicLink* link = emitter.firstChild; link; link = link->next)
        names.push_back(pictures.nameOf(static_cast<DebrisPiece*>(link)->pTexture));
    return names;
}

}  // namespace

TEST(DebrisEmitter, KindsPickTheirTexturesAndMixedKindsPickAnewPerPiece) {
    EffectPictures pictures;
    struct Case {
        int kind;
        std::set<std::wstring> allowed;
        // More than one texture among 40 pieces.
        bool bMixed;
    };
    const Case cases[] = {
        {0, {L"debrisNut"}, false},
        {1, {L"debrisScrew"}, false},
        {2, {L"debrisPanel"}, false},
        {3, {L"debrisGlass"}, false},
        {4, {L"debrisGlass2"}, false},
        {5, {L"debrisEggshell"}, false},
        {6, {L"debrisPanel"}, false},
        {7, {L"debrisNut", L"debrisScrew", L"debrisPanel"}, true},
        {8, {L"debrisGlass", L"debrisGlass2"}, true},
        {9, {L"debrisNut", L"debrisScrew", L"debrisPanel", L"debrisGlass", L"debrisGlass2", L"debrisEggshell"}, true},
    };
    seedProgramRandom(4242);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DebrisEmitter emitter(c.kind, 40, true, Vector(0, 0, 0), 0, HALF_PI, PI, 100, 300, 0.5f, 1.0f, 1.0, 0.0);
        const std::vector<std::wstring> names = pieceTextures(pictures, emitter);
        ASSERT_EQ(names.size(), 40u);
        std::set<std::wstring> seen(names.begin(), names.end());
        for (const std::wstring& name : seen) EXPECT_TRUE(c.allowed.count(name)) << std::string(name.begin(), name.end());
        EXPECT_EQ(seen.size() > 1, c.bMixed);
        if (c.kind == 9) {
            EXPECT_GE(seen.size(), 5u);
        }
    }
}

TEST(DebrisEmitter, KindOutsideZeroToNineThrowsNothingAndLeavesAtItsFirstTick) {
    EffectPictures pictures;
    for (int kind : {-1, 10, 1000}) {
        SCOPED_TRACE(kind);
        OqaBase layer;
        auto* emitter = new DebrisEmitter(kind, 10, false, Vector(0, 0, 0), 0, 0, TWO_PI, 100, 300, 1, 1, 1.0, 0.0);
        layer.appendChild(emitter);
        EXPECT_EQ(emitter->getChildCount(), 0u);
        EXPECT_EQ(DebrisEmitter::pickTexture(kind), nullptr);
        layer.tick(0, 1.0 / 60);
        layer.tick(0, 1.0 / 60);
        EXPECT_EQ(layer.getChildCount(), 0u);
    }
}

// Speed and size come from one draw: the fastest piece is the biggest.
TEST(DebrisEmitter, BiggerPiecesFlyFasterWhenBothRangesRise) {
    EffectPictures pictures;
    seedProgramRandom(99);
    DebrisEmitter emitter(2, 30, false, Vector(0, 0, 0), 0, HALF_PI, THREE_HALF_PI, 100, 300, 0.5f, 1.0f, 1.0, 0.0);
    for (BasicLink* link = emitter.firstChild; link; link = link->next) {
        auto* piece = static_cast<DebrisPiece*>(link);
        const float speed = std::hypot(piece->velocity.x, piece->velocity.y);
        // size = 0.5 + 0.5 u, speed = 100 + 200 u.
        EXPECT_NEAR(speed, 100.0f + 400.0f * (piece->size - 0.5f), 0.05f);
        // Within 3pi/4 of straight up.
        const float angle = std::atan2(piece->velocity.y, piece->velocity.x);
        EXPECT_LE(std::abs(angle - HALF_PI) < PI ? std::abs(angle - HALF_PI) : TWO_PI - std::abs(angle - HALF_PI),
                  0.75f * PI + 1e-4f);
    }
}

TEST(DebrisPiece, FliesUnderGravityInItsOwnTimeFromItsHeadStart) {
    EffectPictures pictures;
    struct Case {
        double timeFactor, advance, dt;
        float x, y, vy;
    };
    // Thrown along +x at 100 units/s; gravity 256 units/s^2 of the piece's time.
    const Case cases[] = {
        {1.0, 0.0, 0.5, 50.0f, -64.0f, -128.0f},
        {1.0, 0.25, 0.5, 75.0f, -64.0f, -128.0f},
        {2.0, 0.0, 0.5, 100.0f, -256.0f, -256.0f},
        {0.5, 0.125, 1.0, 62.5f, -64.0f, -128.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeFactor);
        DebrisPiece piece(pictures.texture(L"debrisNut"), false, Vector(0, 0, 0), 3.0f, 0.0f, 100.0f, 1.0f,
                          c.timeFactor, c.advance);
        EXPECT_FLOAT_EQ(piece.Renderable::position.x, 100.0f * static_cast<float>(c.advance));
        piece.tick(0, c.dt);
        EXPECT_FLOAT_EQ(piece.velocity.y, c.vy);
        EXPECT_FLOAT_EQ(piece.Renderable::position.x, c.x);
        EXPECT_FLOAT_EQ(piece.Renderable::position.y, c.y);
        EXPECT_FLOAT_EQ(piece.Renderable::position.z, 3.0f);
        // The tumbling shows one of the texture's frames.
        ASSERT_NE(piece.pSkin, nullptr);
        EXPECT_EQ(pictures.nameOf(piece.pSkin).rfind(L"debrisNut:", 0), 0u);
    }
}

// Fading: full size until t * fadeRate reaches 1.5, half at 1.75, nothing at 2;
// fadeRate = timeFactor * (1 + 0.5 u). Without fading a piece keeps its size.
TEST(DebrisPiece, FadeWindowAndNoFade) {
    EffectPictures pictures;
    struct Case {
        double timeFactor;
        bool bFade;
    };
    for (const Case c : {Case{1.0, true}, Case{2.0, true}, Case{0.5, true}, Case{1.0, false}}) {
        SCOPED_TRACE(c.timeFactor);
        seedProgramRandom(static_cast<uint32_t>(c.timeFactor * 1000));
        DebrisPiece piece(pictures.texture(L"debrisGlass"), c.bFade, Vector(0, 0, 0), 0, HALF_PI, 0.0f, 2.0f,
                          c.timeFactor, 0.0);
        EXPECT_GE(piece.fadeRate, c.timeFactor);
        EXPECT_LT(piece.fadeRate, 1.5 * c.timeFactor);
        const double r = piece.fadeRate;
        piece.tick(0, 1.49 / r);
        EXPECT_FLOAT_EQ(piece.scale.x, 2.0f);
        piece.tick(0, 0.26 / r);
        EXPECT_NEAR(piece.scale.x, c.bFade ? 1.0f : 2.0f, 1e-3f);
        EXPECT_FALSE(piece.bDestroyRequested);
        piece.tick(0, 0.26 / r);
        EXPECT_EQ(piece.bDestroyRequested, c.bFade);
        if (!c.bFade) {
            // Only leaving the view ends it.
            piece.tick(0, 60.0);
            EXPECT_FALSE(piece.bDestroyRequested);
        }
    }
}

// A piece counts as visible until its first render; a render that finds it
// outside the camera's view ends it at the next tick.
TEST(DebrisPiece, OutsideTheViewGoneAfterItsFirstRender) {
    EffectPictures pictures;
    struct Case {
        float x, y;
        bool bGone;
    };
    for (const Case c : {Case{0, 0, false}, Case{2000, 0, true}, Case{0, -1500, true}, Case{390, 230, false}}) {
        SCOPED_TRACE(c.x + c.y);
        ContextBlender view;
        view.pCamera->tick(0, 0);
        auto* piece = new DebrisPiece(pictures.texture(L"debrisPanel"), false, Vector(c.x, c.y, 0), 0, 0, 0.0f, 1.0f,
                                      1.0, 0.0);
        view.appendChild(piece);
        view.tickContents(0, 1.0 / 60);
        view.tickContents(0, 1.0 / 60);
        ASSERT_EQ(view.getChildCount(), 1u) << "visible until rendered";
        view.render();
        view.tickContents(0, 1.0 / 60);
        view.tickContents(0, 1.0 / 60);
        EXPECT_EQ(view.getChildCount(), c.bGone ? 0u : 1u);
    }
}

namespace {

// The frame at which a piece thrown from the middle of the view is gone,
// its context ticked at 60 frames a second as the engine's frame ticks it,
// and drawn after every tick or never (-1: still there after ten seconds).
int debrisFramesUntilGone(Renderable* piece, bool bDraws) {
    const FrameLimiter saved = OQA->frameLimiter;
    ContextBlender view;
    view.appendChild(piece);
    int gone = -1;
    for (int frame = 1; frame <= 600 && gone < 0; ++frame) {
        OQA->frameLimiter.previousFrameTime = OQA->frameLimiter.frameTime;
        OQA->frameLimiter.frameTime += 1.0 / 60;
        view.tick(0, 0);
        if (bDraws) view.render();
        if (!view.firstChild) gone = frame;
    }
    OQA->frameLimiter = saved;
    return gone;
}

}  // namespace

// Debris, splinters and sparks that leave the camera's view end at the same
// frame in a world that draws after every tick and in one that never draws
// (a headless peer): the tick makes the view test its render would make.
TEST(DebrisPiece, OffTheViewGoneAtTheSameFrameWhetherTheWorldDrawsOrNot) {
    EffectPictures pictures;
    Texture* panel = pictures.texture(L"debrisPanel");
    Skin* splinter = pictures.texture(L"debrisCrystal")->skins[0];
    Skin* spark = pictures.texture(L"spark")->skins[0];
    struct Case {
        const char* what;
        std::function<Renderable*()> make;
    };
    const Case cases[] = {
        {"debris thrown sideways",
         [&] { return new DebrisPiece(panel, false, Vector(0, 0, 0), 0, 0, 600.0f, 1.0f, 1.0, 0.0); }},
        {"debris dropped", [&] { return new DebrisPiece(panel, false, Vector(0, 0, 0), 0, 0, 0.0f, 1.0f, 1.0, 0.0); }},
        {"splinter thrown sideways",
         [&] {
             return new CrystalDebrisPiece(splinter, false, 0xffffffffu, Vector(0, 0, 0), 0, PI, 600.0f, 1.0f, 1.0,
                                           0.0);
         }},
        {"spark thrown upwards",
         [&] { return new SparkParticle(spark, false, Vector(0, 0, 0), 0, HALF_PI, 600.0f, 1.0f, 1.0, 0.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seedProgramRandom(3);
        const int drawn = debrisFramesUntilGone(c.make(), true);
        seedProgramRandom(3);
        const int headless = debrisFramesUntilGone(c.make(), false);
        // Out of an 800 by 600 view within its first three seconds.
        EXPECT_GT(drawn, 0);
        EXPECT_LT(drawn, 180);
        EXPECT_EQ(headless, drawn);
    }
}

TEST(CrystalDebris, SplintersTakeTheColourSpinAndShrinkOverOneOverTheTimeFactor) {
    EffectPictures pictures;
    seedProgramRandom(5);
    OqaBase layer;
    auto* emitter = new CrystalDebrisEmitter(8, true, 0xff80ff40u, Vector(10, 20, 0), 0, HALF_PI, THREE_HALF_PI, 100,
                                             300, 0.25f, 0.75f, 2.0, 0.0);
    layer.appendChild(emitter);
    ASSERT_EQ(emitter->getChildCount(), 8u);
    auto* first = static_cast<CrystalDebrisPiece*>(emitter->firstChild);
    EXPECT_EQ(first->color, 0xff80ff40u);
    EXPECT_EQ(pictures.nameOf(first->pSkin), L"debrisCrystal:0");
    EXPECT_GE(first->spin, -PI);
    EXPECT_LT(first->spin, PI);
    // A quarter second at factor 2: 1 - 0.5^2 of the size; the spin turns it.
    const float size = first->size;
    const float spin = first->spin;
    layer.tick(0, 0.25);
    EXPECT_NEAR(first->scale.x, 0.75f * size, 1e-5f);
    EXPECT_NEAR(first->rotation.z, 0.25f * spin, 1e-5f);
    // Shrunk away at half a second; the emitter follows its splinters.
    layer.tick(0, 0.25);
    layer.tick(0, 0.01);
    layer.tick(0, 0.01);
    EXPECT_EQ(layer.getChildCount(), 0u);
}
