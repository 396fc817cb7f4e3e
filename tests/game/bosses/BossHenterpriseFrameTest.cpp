// The first Henterprise fight (campaign wave 10) as a local game's client
// draws it headless from the generated data set: the ship over its backdrop
// at the top edge with its electric arc, then with a tapered pair; a sweep
// with egg pairs and feathers; the burning wreck. Each frame is read back
// and saved as a PNG for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/bosses/BossHenterpriseA.h"
#include "game/bosses/BossHenterpriseWreck.h"
#include "game/controller/GameController.h"
#include "game/enemies/FeatherMinion.h"
#include "game/projectiles/BulletElectricityArcBeam1.h"
#include "game/projectiles/BulletTaperPink.h"
#include "game/projectiles/Egg5.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/HudFrameRig.h"
#include "support/PngFile.h"
#include "support/WaveFrameRig.h"

namespace {

template <class T>
int countIn(GameController* gc, PlayLayer which) {
    int n = 0;
    for (BasicLink* l = gc->getLayer(static_cast<PlayLayer>(which))->firstChild; l; l = l->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && !t->bDestroyRequested) ++n;
    return n;
}

// The client's fight (or wreck) in the enemy layer.
template <class T>
T* firstIn(GameController* gc) {
    for (BasicLink* l = gc->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && !t->bDestroyRequested) return t;
    return nullptr;
}

// Pixels of the blue-white arc, the pink beams, the reddish fire.
bool bluish(int r, int /*g*/, int b) { return b > 150 && b > r + 30; }
bool pinkish(int r, int g, int b) { return r > 150 && b > 100 && g < r - 40; }

// Wave 10 played to its fight on the client, in long frames.
struct FightFrames {
    WaveFrameRig f;
    GameController* gc = nullptr;
    BossHenterpriseA* ship = nullptr;
    double t0 = 0.0;

    bool start() {
        f.rig.frameLength = 0.05;
        gc = f.gc();
        if (!gc || !f.playWave(9)) return false;
        ship = firstIn<BossHenterpriseA>(gc);
        if (!ship || ship->state != BossHenterpriseA::STATE_APPROACH) return false;
        // Seconds since the fight was built, on the client's copy.
        t0 = f.rig.time - ship->timeInState;
        return true;
    }
    void stepTo(double seconds) {
        while (f.rig.time - t0 < seconds) f.step(1);
    }
};

}  // namespace

TEST(BossHenterpriseFrame, ArcBeamsAndSweep) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    FightFrames fight;
    ASSERT_TRUE(fight.start());
    WaveFrameRig& f = fight.f;
    GameController* gc = fight.gc;
    BossHenterpriseA* ship = fight.ship;
    auto stepTo = [&](double seconds) { fight.stepTo(seconds); };

    // The arc, 3.5 s after it was fired (its flash at the charge point, six
    // times the zoom 3, has nearly faded): the ship and its backdrop fill the
    // top of the screen, the blue arc reaches down from the bow.
    stepTo(9.5);
    ASSERT_EQ(countIn<BulletElectricityArcBeam1>(gc, LAYER_ENEMY_BULLETS), 1);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("henterprise-arc.png")));
    // The hull's lower half (the data set's stand-in is 256 x 128) over the top edge.
    EXPECT_GT(f.countPixels({-120, 205, 120, 235}, [](int r, int g, int b) { return r + g + b > 300; }), 3000);
    EXPECT_GT(f.countPixels({-60, -200, 60, 40}, bluish), 300);

    // The third tapered pair: pink beams from mount 2 of each side, straight down.
    stepTo(11.55);
    ASSERT_EQ(countIn<BulletTaperPink>(gc, LAYER_ENEMY_BULLETS), 6);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("henterprise-tapered-pair.png")));
    EXPECT_GT(f.countPixels({-300, -200, -200, 0}, pinkish), 200);
    EXPECT_GT(f.countPixels({200, -200, 300, 0}, pinkish), 200);
    // None between them but a stray pixel of the player's ship.
    EXPECT_LT(f.countPixels({-60, -200, 60, 0}, pinkish), 20);

    // Into the sweep: the ship pulled back, egg pairs falling, feathers.
    stepTo(19.5);
    ASSERT_EQ(ship->state, BossHenterpriseA::STATE_SWEEP);
    ASSERT_GE(countIn<Egg5>(gc, LAYER_ENEMY_BULLETS), 8);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("henterprise-sweep.png")));
    EXPECT_GT(f.brightPixels({-400, -240, 400, 100}), 300);

}

// The wreck of a ship beaten at the top edge, 2.5 s into its drift:
// burning along the rim at the top, the retreat messages over the field.
TEST(BossHenterpriseFrame, BurningWreck) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(std::string(OQA_APP_DIR) + "/QV5demo.dat"));
    ScopedFontLanguage western(L"1252");
    FightFrames fight;
    ASSERT_TRUE(fight.start());
    WaveFrameRig& f = fight.f;
    fight.stepTo(5.0);
    f.rig.onServer([&] {
        if (auto* s = firstIn<BossHenterpriseA>(f.gs()))
            s->takeDamage(nullptr, nullptr, 60000, 0, false, nullptr, s->position);
    });
    fight.stepTo(7.5);
    BossHenterpriseWreck* wreck = firstIn<BossHenterpriseWreck>(fight.gc);
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->state, BossHenterpriseWreck::STATE_BURNING);
    f.draw();
    EXPECT_TRUE(f.save(testOutputPath("henterprise-wreck.png")));
    // Fire and smoke in the top band; "Success!" and "The Henterprise retreats".
    EXPECT_GT(f.countPixels({-400, 100, 400, 240}, [](int r, int g, int b) { return r > 180 && g > 60 && b < 90; }), 1000);
    EXPECT_GT(f.brightPixels({-150, 0, 150, 70}), 1000);
}
