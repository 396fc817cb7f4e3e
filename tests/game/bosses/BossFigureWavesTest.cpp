// The campaign's boss waves of the three figure bosses: each marks itself a
// boss wave, sets the fight's zoom and builds its bosses on both peers in
// the enemy layer, whose fights then run alike on both; in the brothers' wave one death clears the other's
// bullets and the wave ends only once both are gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/BossHenperorA.h"
#include "game/bosses/BossSpecialForcesTough.h"
#include "game/bosses/BossSpecialNeedsTough.h"
#include "game/controller/GameController.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/enemies/Enemy.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "platform/WideText.h"
#include "support/WaveHarness.h"

namespace {

std::vector<std::string> figureBossesIn(NetRole* role) {
    std::vector<std::string> names;
    for (BasicLink* l = GameRig::controllerOf(role)->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next)
        if (auto* e = dynamic_cast<Enemy*>(static_cast<OqaBase*>(l)); e && !e->bDestroyRequested)
            names.push_back(wideToUtf8(e->getRuntimeClass()->name));
    return names;
}

std::string figureWaveBoss(const RuntimeClass& cls) { return wideToUtf8(cls.name); }

}  // namespace

TEST(BossFigures, EachBuildsItsBossesAtItsZoom) {
    struct Case {
        int32_t index;
        float zoom;
        std::vector<std::string> bosses;
    };
    const Case cases[] = {
        {19, 1.0f, {figureWaveBoss(BossSpecialForcesA::classRecord)}},
        {29, 1.0f, {figureWaveBoss(BossSpecialNeedsA::classRecord)}},
        {49, 1.25f, {figureWaveBoss(BossHenperorA::classRecord)}},
        {89,
         1.5f,
         {figureWaveBoss(BossSpecialForcesTough::classRecord), figureWaveBoss(BossSpecialNeedsTough::classRecord)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        EXPECT_TRUE(wave.serverWave()->bBossWave);
        EXPECT_FLOAT_EQ(wave.serverWave()->zoom, c.zoom);
        EXPECT_FLOAT_EQ(wave.clientWave()->zoom, c.zoom);
        EXPECT_EQ(figureBossesIn(wave.server), c.bosses);
        EXPECT_EQ(figureBossesIn(wave.client), c.bosses);
        // Six seconds of the fight, the peers alike.
        WaveHarness::shelterShips(wave.serverController());
        wave.frameLength = 0.05;
        wave.step(120);
        EXPECT_EQ(figureBossesIn(wave.client), c.bosses);
        EXPECT_TRUE(wave.inLockStep(false, false));
    }
}

// The Henperor's wave marks a danger ring of radius 200 on clients only, at
// x = 480 x -0.35 x 1.25 = -210.
TEST(BossFigures, HenperorWaveMarksTheDangerZone) {
    WaveHarness wave(49);
    auto rings = [](NetRole* role) {
        std::vector<DangerZoneStrip*> found;
        for (BasicLink* l = GameRig::controllerOf(role)->getLayer(LAYER_EFFECTS_BACK)->firstChild; l; l = l->next)
            if (auto* d = dynamic_cast<DangerZoneStrip*>(static_cast<Renderable*>(static_cast<OqaBase*>(l))))
                found.push_back(d);
        return found;
    };
    GameController* gc = wave.serverController();
    wave.onServer([&] {
        gc->setWave(49);
        gc->gotoState(GC_WAVESETUP, 0);
    });
    std::vector<DangerZoneStrip*> shown;
    for (int frame = 0; frame < 20 && shown.empty(); ++frame) {
        wave.step(1);
        EXPECT_TRUE(rings(wave.server).empty());
        shown = rings(wave.client);
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0]->position.x, -210.0f);
    EXPECT_FLOAT_EQ(shown[0]->position.y, 0.0f);
}

// The brothers: the special-needs boss's droppings and the special-forces
// boss's grenades go with either death; the wave waits for both.
TEST(BossFigures, BrothersFightTogether) {
    WaveHarness wave(89);
    ASSERT_TRUE(wave.build());
    WaveHarness::shelterShips(wave.serverController());
    auto* forces = dynamic_cast<BossSpecialForcesTough*>(
        static_cast<OqaBase*>(GameRig::controllerOf(wave.server)->getLayer(LAYER_ENEMIES)->firstChild));
    ASSERT_NE(forces, nullptr);
    auto* needs = dynamic_cast<BossSpecialNeedsTough*>(static_cast<OqaBase*>(forces->next));
    ASSERT_NE(needs, nullptr);
    EXPECT_EQ(forces->hitPoints, 125000);
    EXPECT_EQ(needs->hitPoints, 125000);
    auto bullets = [&](NetRole* role) {
        int n = 0;
        for (BasicLink* l = GameRig::controllerOf(role)->getLayer(LAYER_ENEMY_BULLETS)->firstChild; l; l = l->next)
            n += !static_cast<OqaBase*>(l)->bDestroyRequested;
        return n;
    };
    wave.onServer([&] {
        forces->attack(BossSpecialForcesA::ATTACK_GRENADES, Vector(0.0f, 100.0f, 0.0f));
        needs->attack(BossSpecialNeedsA::ATTACK_ROUND, Vector(0.0f, 150.0f, 0.0f));
    });
    wave.step(1);
    ASSERT_EQ(bullets(wave.client), 20);
    wave.onServer([&] { forces->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, forces->position); });
    wave.step(2);
    EXPECT_EQ(bullets(wave.server), 0);
    EXPECT_EQ(bullets(wave.client), 0);
    EXPECT_EQ(figureBossesIn(wave.client),
              (std::vector<std::string>{figureWaveBoss(BossSpecialNeedsTough::classRecord)}));
    bool bFinished = true;
    wave.onServer([&] { bFinished = wave.serverWave()->isFinished(); });
    EXPECT_FALSE(bFinished);
    EXPECT_TRUE(wave.killUntilEnd(100));
    EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
}
