// The boss waves whose bosses exist, as one table: the titles, the boss
// flag with the music it brings, the fight's zoom and scroll direction, the
// stopped starfield, the player's boss remark and the bosses in the enemy
// layer in order, alike on both peers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/BossHenperorA.h"
#include "game/bosses/BossHenterpriseA.h"
#include "game/bosses/BossSpecialForcesTough.h"
#include "game/bosses/BossSpecialNeedsTough.h"
#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/waves/Wave.h"
#include "platform/WideText.h"
#include "support/SoloRemark.h"
#include "support/WaveHarness.h"

namespace {

// Walks the layer's links from firstChild, so the names come out in layer order and the comparison
// with a case's bosses depends on that order. Names rather than pointers are returned because each
// peer holds its own objects. An empty layer gives an empty list.
std::vector<std::string> bossWaveEnemies(NetRole* role) {
    std::vector<std::string> names;
    // The static_cast is unchecked and relies on each link in this layer being an OqaBase; the
    // dynamic_cast then passes over objects that are not enemies. An enemy already asked to be
    // destroyed may still be linked, and is not counted.
    for (BasicLink* l = GameRig::controllerOf(role)->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next)
        if (auto* e = dynamic_cast<Enemy*>(static_cast<OqaBase*>(l)); e && !e->bDestroyRequested)
            names.push_back(wideToUtf8(e->getRuntimeClass()->name));
    return names;
}

// The same conversion as for the live enemies, so that both sides compare as equal strings.
std::string bossWaveName(const RuntimeClass& cls) { return wideToUtf8(cls.name); }

}  // namespace

TEST(BossWaves, IntroViewMusicRemarkAndBosses) {
    struct Case {
        int32_t index;
        int32_t line2, line3;
        int32_t music;
        float zoom, scrollAngle;
        int32_t remark;
        std::vector<std::string> bosses;
    };
    // Compared exactly with scrollAngle, so it has to be the very same float, not merely a close
    // one.
    const float halfPi = 1.5707964f;
    const Case cases[] = {
        {9, 1461, 0, 5, 2.0f, halfPi, 1531, {bossWaveName(BossHenterpriseA::classRecord)}},
        {19, 1467, 0, 4, 1.0f, halfPi, 1532, {bossWaveName(BossSpecialForcesA::classRecord)}},
        {29, 1468, 0, 4, 1.0f, halfPi, 1533, {bossWaveName(BossSpecialNeedsA::classRecord)}},
        {49, 1460, 0, 4, 1.25f, halfPi, 1535, {bossWaveName(BossHenperorA::classRecord)}},
        {89,
         1466,
         0,
         4,
         1.5f,
         halfPi,
         1539,
         {bossWaveName(BossSpecialForcesTough::classRecord), bossWaveName(BossSpecialNeedsTough::classRecord)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Made anew for each case and gone at the end of the pass, so no wave's enemies or music
        // carry over into the next.
        WaveHarness wave(c.index);
        // A failure here ends the whole test, and the later cases do not run.
        ASSERT_TRUE(wave.build());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
        for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->introLine1, 0);
            EXPECT_EQ(w->introLine2, c.line2);
            EXPECT_EQ(w->introLine3, c.line3);
            EXPECT_TRUE(w->bBossWave);
            EXPECT_EQ(w->music, c.music);
            EXPECT_EQ(w->zoom, c.zoom);
            EXPECT_EQ(w->scrollAngle, c.scrollAngle);
            EXPECT_EQ(w->starfieldSpeed, 0.0f);
        }
        EXPECT_EQ(wave.serverController()->getMusicNumber(), c.music);
        EXPECT_EQ(wave.clientController()->getMusicNumber(), c.music);
        // Looked up on the client alone, unlike the other checks.
        EXPECT_EQ(soloRemark(wave.client), shownText(c.remark));
        EXPECT_EQ(bossWaveEnemies(wave.server), c.bosses);
        EXPECT_EQ(bossWaveEnemies(wave.client), c.bosses);
    }
}
