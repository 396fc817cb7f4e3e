// One frame of a local game's client drawn headless from the generated data
// set: astronauts at each of their five stages, a sphere ship and a safe.
// Read back, saved as a PNG for review; the pictures cover the enemies'
// circles and the stages show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Safebox.h"
#include "game/enemies/SphereShip5.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"

namespace {

struct ArmouredFrame {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(240 + y) * 800 + size_t(400 + x)]; }
};

// Pixels that differ from the empty frame within a box about a point.
int armouredFrameLit(const ArmouredFrame& f, const ArmouredFrame& empty, int cx, int cy, int r) {
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) n += f.at(x, y) != empty.at(x, y) ? 1 : 0;
    return n;
}

}  // namespace

TEST(ArmouredFrame, AstronautStagesSphereShipAndSafeFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    HudFrameRig f;
    GameRig& rig = f.rig;
    GameController* controllers[] = {GameRig::controllerOf(rig.server), GameRig::controllerOf(rig.client)};
    f.faceUpAtZoom();

    std::vector<EnemyDamageStage*> made;
    rig.onServer([&] {
        OqaBase* enemies = controllers[0]->getLayer(LAYER_ENEMIES);
        auto place = [&](auto* e, const Vector& at, float facing, int32_t stage) {
            using T = std::remove_pointer_t<decltype(e)>;
            T* built = createInOrder<T>(
                e, enemies, [](T* b) { b->construct(); },
                [&](T* b) { NavigatorJumpToRPC::send(b->navigator.get(), at, facing, nullptr); });
            if (stage > 0)
                built->takeDamage(nullptr, nullptr, built->maxHitPoints * stage / built->classprop_numDamageStages + 1,
                                  0, false, nullptr, built->position);
            made.push_back(built);
        };
        // Facing up the screen: the astronauts stand upright.
        for (int32_t stage = 0; stage < 5; ++stage)
            place(new Astronaut(), Vector(-300.0f + 120.0f * float(stage), 80.0f), HALF_PI, stage);
        place(new SphereShip5(), Vector(-150.0f, -120.0f), HALF_PI, 1);
        place(new Safebox(), Vector(150.0f, -120.0f), HALF_PI, 2);
    });
    // Long enough for the pushes of the stage hits to ease back.
    rig.step(40);
    std::vector<EnemyDamageStage*> shown;
    for (EnemyDamageStage* e : made) {
        auto* twin = rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        shown.push_back(twin);
    }
    for (int32_t stage = 0; stage < 5; ++stage) EXPECT_EQ(shown[size_t(stage)]->damageStage, stage);
    EXPECT_EQ(shown[5]->damageStage, 1);
    EXPECT_EQ(shown[6]->damageStage, 2);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("armoured-frame.png")));
    const ArmouredFrame whole{f.readFrame()};
    for (EnemyDamageStage* e : shown) e->bHidden = true;
    auto hideParts = [&](bool bHide) {
        for (size_t i = 0; i < 5; ++i) {
            auto* a = static_cast<Astronaut*>(shown[i]);
            for (Renderable* part : {&a->body, &a->limb, &a->limbMirrored, &a->pieceA, &a->pieceB}) part->bHidden = bHide;
        }
    };
    hideParts(true);
    f.draw();
    const ArmouredFrame empty{f.readFrame()};
    hideParts(false);
    for (EnemyDamageStage* e : shown) e->bHidden = false;

    // Every circle lies on its picture: lit at its centre and most of its box.
    for (EnemyDamageStage* e : shown) {
        SCOPED_TRACE(std::wstring(e->getRuntimeClass()->name));
        for (BasicLink* link = e->collisionCircles.firstChild; link; link = link->next) {
            const CollisionCircle* c = GameObject::asLiveCircle(link);
            if (!c) continue;
            const int x = int(std::lround(c->worldPosition.x));
            const int y = int(std::lround(c->worldPosition.y));
            const int r = int(c->worldRadius * 0.6f);
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_NE(whole.at(x, y), empty.at(x, y));
            EXPECT_GT(armouredFrameLit(whole, empty, x, y, r), (2 * r + 1) * (2 * r + 1) * 8 / 10);
        }
    }
}
