// One frame of a local game's client drawn headless from the generated data
// set: a ring of bent segments of the three A kinds, each at every stage of
// its damage display, the two B kinds, a sphere at each stage, a portal
// grown to full size in the ring and a bomb whose fuse glints. Read back,
// saved as a PNG for review, and the displays' colours checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/Barrier5B1.h"
#include "game/enemies/Barrier5B2.h"
#include "game/enemies/BarrierSphere.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/PortalEnemy.h"
#include "fx/GlintEffect.h"
#include "fx/GlintParticle.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

// The display's colours by stage, as the renderable's number (red lowest),
// the same byte order as a pixel read back.
constexpr uint32_t BARRIERS_FRAME_LEDS[4] = {0xFF00FF00u, 0xFF00FFAAu, 0xFF00AAFFu, 0xFF0000FFu};

struct BarriersFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

int barriersFrameChannel(uint32_t c, int i) { return int((c >> (8 * i)) & 255u); }

// A lit pixel of the colour's hue: each channel the colour's own scaled to
// the pixel's brightest one.
bool barriersFrameOfHue(uint32_t pixel, uint32_t colour) {
    const int top = std::max({barriersFrameChannel(pixel, 0), barriersFrameChannel(pixel, 1), barriersFrameChannel(pixel, 2)});
    if (top < 80) return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(barriersFrameChannel(pixel, i) - barriersFrameChannel(colour, i) * top / 255) > 30) return false;
    return true;
}

// How many pixels of each display colour lie inside the box.
std::vector<int> barriersFrameHues(const BarriersFrame& f, int cx, int cy, int r) {
    std::vector<int> n(4, 0);
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            for (size_t k = 0; k < 4; ++k) n[k] += barriersFrameOfHue(f.at(x, y), BARRIERS_FRAME_LEDS[k]) ? 1 : 0;
    return n;
}

int barriersFrameLit(const BarriersFrame& f, const BarriersFrame& empty, int cx, int cy, int rx, int ry) {
    int n = 0;
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) n += f.at(x, y) != empty.at(x, y) ? 1 : 0;
    return n;
}

}  // namespace

TEST(BarriersFrame, RingOfBentSegmentsSpheresAndDisplaysFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();

    // Twelve segments around a ring, each bent by its share of the circle.
    constexpr int RING_X = -200;
    constexpr int RING_Y = 0;
    constexpr float RING_RADIUS = 160.0f;
    constexpr int RING_COUNT = 12;
    // Negative: each arc bows out from the ring's centre.
    const float bend = -TWO_PI / RING_COUNT;
    struct Placed {
        EnemyDamageStage* enemy;
        int32_t stage;
    };
    std::vector<Placed> segments, others;
    rig.onServer([&] {
        OqaBase* enemies = controllers[0]->getLayer(LAYER_ENEMIES);
        auto make = [&](auto* made, float bendAngle, const Vector& at, float facing, int32_t stage) {
            using T = std::remove_pointer_t<decltype(made)>;
            T* e = createInOrder<T>(
                made, enemies, [&](T* b) { b->construct(nullptr, 1.0f, 1.0f, bendAngle, 0.0f); },
                [&](T* b) { NavigatorJumpToRPC::send(b->navigator.get(), at, facing, nullptr); });
            const int32_t stages = e->classprop_numDamageStages;
            if (stage > 0)
                e->takeDamage(nullptr, nullptr, e->maxHitPoints * stage / stages, 0, false, nullptr, e->position);
            return Placed{e, stage};
        };
        for (int i = 0; i < RING_COUNT; ++i) {
            const float theta = TWO_PI / RING_COUNT * float(i);
            const Vector at(RING_X + RING_RADIUS * std::cos(theta), RING_Y + RING_RADIUS * std::sin(theta));
            const int32_t stage = i % 4;
            // Along the ring: the picture's long side lies across the facing,
            // and the turn takes back half the bend.
            const float facing = theta - HALF_PI + bend / 2.0f;
            if (i / 4 == 0) segments.push_back(make(new Barrier5A1(), bend, at, facing, stage));
            if (i / 4 == 1) segments.push_back(make(new Barrier5A2(), bend, at, facing, stage));
            if (i / 4 == 2) segments.push_back(make(new Barrier5A3(), bend, at, facing, stage));
        }
        others.push_back(make(new Barrier5B1(), 0.0f, Vector(120.0f, 140.0f), 0.0f, 0));
        others.push_back(make(new Barrier5B2(), 0.0f, Vector(260.0f, 140.0f), 0.0f, 2));
        for (int32_t stage = 0; stage < 3; ++stage)
            others.push_back(make(new BarrierSphere(), 0.0f, Vector(80.0f + 120.0f * float(stage), -110.0f),
                                  HALF_PI, stage));
    });
    PortalEnemy* portal = nullptr;
    Bomb* bomb = nullptr;
    rig.onServer([&] {
        OqaBase* enemies = controllers[0]->getLayer(LAYER_ENEMIES);
        portal = createInOrder<PortalEnemy>(
            new PortalEnemy(), enemies, [](PortalEnemy* p) { p->construct(); },
            [&](PortalEnemy* p) { NavigatorJumpToRPC::send(p->navigator.get(), Vector(RING_X, RING_Y), 0.0f, nullptr); });
        bomb = createInOrder<Bomb>(
            new Bomb(), enemies, [](Bomb* b) { b->construct(200.0f); },
            [&](Bomb* b) { NavigatorJumpToRPC::send(b->navigator.get(), Vector(340.0f, 30.0f), 0.0f, nullptr); });
    });
    // The portal grows to full size over its first second.
    rig.step(60);
    PortalEnemy* shownPortal = rig.twinOnClient(portal);
    Bomb* shownBomb = rig.twinOnClient(bomb);
    ASSERT_NE(shownPortal, nullptr);
    ASSERT_NE(shownBomb, nullptr);
    EXPECT_EQ(shownPortal->scale, Vector(1.0f, 1.0f, 1.0f));
    std::vector<Renderable*> glints;
    for (BasicLink* link = controllers[1]->getLayer(LAYER_EFFECTS_MIDDLE)->firstChild; link; link = link->next)
        if (auto* g = dynamic_cast<GlintEffect*>(static_cast<OqaBase*>(link)))
            for (BasicLink* c = g->firstChild; c; c = c->next) glints.push_back(static_cast<GlintParticle*>(c));
    // One every 0.05 s, each living half a second.
    EXPECT_GE(glints.size(), 8u);

    std::vector<Renderable*> shown;
    for (const Placed& p : segments) {
        auto* twin = rig.twinOnClient(static_cast<LedBarrier*>(p.enemy));
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->damageStage, p.stage);
        EXPECT_EQ(twin->ledDisplay.color, BARRIERS_FRAME_LEDS[p.stage]);
        shown.push_back(twin);
    }
    for (const Placed& p : others) {
        auto* twin = rig.twinOnClient(p.enemy);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->damageStage, p.stage);
        shown.push_back(twin);
    }
    shown.push_back(shownPortal);
    shown.push_back(shownBomb);

    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("barriers-frame.png")));
    const BarriersFrame whole{f.readFrame()};
    for (Renderable* r : shown) r->bHidden = true;
    f.draw();
    const BarriersFrame empty{f.readFrame()};
    for (Renderable* r : shown) r->bHidden = false;
    for (Renderable* r : glints) r->bHidden = true;
    f.draw();
    const BarriersFrame unlit{f.readFrame()};
    for (Renderable* r : glints) r->bHidden = false;

    // Each display shows its stage's colour more than any other.
    for (const Placed& p : segments) {
        auto* twin = rig.twinOnClient(static_cast<LedBarrier*>(p.enemy));
        SCOPED_TRACE(std::to_string(twin->position.x) + ", " + std::to_string(twin->position.y));
        const int x = int(std::lround(twin->ledDisplay.position.x));
        const int y = int(std::lround(twin->ledDisplay.position.y));
        const std::vector<int> hues = barriersFrameHues(whole, x, y, 8);
        EXPECT_GT(hues[size_t(p.stage)], 10) << "stage " << p.stage;
        for (size_t k = 0; k < 4; ++k) {
            if (int(k) != p.stage) {
                EXPECT_LT(hues[k] * 3, hues[size_t(p.stage)]) << "colour " << k;
            }
        }
        EXPECT_GT(barriersFrameLit(whole, empty, int(twin->position.x), int(twin->position.y), 30, 30), 400);
    }
    for (const Placed& p : others) {
        auto* twin = rig.twinOnClient(p.enemy);
        EXPECT_GT(barriersFrameLit(whole, empty, int(twin->position.x), int(twin->position.y), 30, 20), 400);
    }
    // The portal fills the ring's middle; the bomb shows, and its glints
    // light pixels of their own around the fuse.
    EXPECT_GT(barriersFrameLit(whole, empty, RING_X, RING_Y, 40, 40), 1500);
    EXPECT_GT(barriersFrameLit(whole, empty, 340, 30, 16, 16), 300);
    EXPECT_GT(barriersFrameLit(whole, unlit, 340, 30, 45, 45), 20);
}
