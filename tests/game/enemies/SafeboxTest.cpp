// The safe in a local game: its shared spin, one damage stage per frame of
// its picture with the stage effects, and the satellites it releases for the
// players when it is destroyed (none when it vanishes).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ArmouredRig.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "game/attachments/Satellite.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Safebox.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/session/MyRootObject.h"
#include "platform/ProgramRandom.h"

// Checks the safe's spin, its damage stages and what it leaves behind. The spin rule is tried
// directly; the other tests make a safe on the server, step the game until the client has its
// twin, and compare both copies after turning, hits or the end of the safe. Sounds and effects are
// counted on the rig, so the tests wait between hits. The satellite test repeats the random
// generator's arithmetic to know beforehand which kinds must appear.
TEST(Safebox, SpinFromTheTwoDraws) {
    struct Case {
        int32_t sign;
        float f;
        float spin;
    };
    // With sign 0 the spin is pi / 2 - f, with sign 1 it is f - pi / 2, so f = 2.0 gives 0.4292.
    // For f between 0 and pi the result stays within a quarter turn per second either way.
    const Case cases[] = {
        {0, 0.0f, 1.5707964f},
        {1, 0.0f, -1.5707964f},
        {1, 3.1415927f, 1.5707964f},
        {0, 1.5707964f, 0.0f},
        {1, 2.0f, 0.42920367f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Safebox::spinFor(c.sign, c.f), c.spin, 1e-6f) << c.sign << " " << c.f;
}

TEST(Safebox, TurnsAtTheSharedRateWhateverItsPath) {
    ArmouredRig a;
    Safebox* e = a.make<Safebox>();
    a.rig.step(3);
    Safebox* twin = a.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->spin, e->spin);
    // A spin of zero would let the turning check below pass without any movement.
    EXPECT_NE(e->spin, 0.0f);
    EXPECT_LE(std::fabs(e->spin), HALF_PI);
    const float before = e->rotation.z;
    a.rig.step(10);
    // Ten steps of 0.02 s each. The start angle comes from the server's copy and serves for the
    // twin too, so the two must also have agreed before the steps.
    for (Safebox* copy : {e, twin}) EXPECT_NEAR(copy->rotation.z - before, e->spin * 10.0f * 0.02f, 1e-4f);
    EXPECT_TRUE(a.rig.inLockStep());
    // A late joiner turns alike, to half precision.
    GameClient* late = a.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joined = GameRig::twin<Safebox>(late, e->objectUID);
    ASSERT_NE(joined, nullptr);
    EXPECT_NEAR(joined->spin, e->spin, 1e-3f);
}

TEST(Safebox, OneStagePerFrameWithOneEffectPerChange) {
    // The safe has 5000 hit points, shared out evenly over the frames, and the stage is the damage
    // taken divided by that share, rounded down: 2600 / 1250 is 2.08 and gives 2, 2600 / 833 is
    // 3.12 and gives 3. A hit that skips a stage still counts as one change, and a hit it survives
    // starts a ricochet even without a change.
    struct Case {
        const char* name;
        int frames;
        std::vector<int32_t> hits;
        // -1 marks the hit that destroys the safe, after which there is no stage to look at.
        int32_t stage;
        int changes, ricochets;
    };
    // Four frames: 1250 hit points a stage; six frames: 833.
    const Case cases[] = {
        {"four frames, a scratch", 4, {100}, 0, 0, 1},
        {"four frames, stage by stage", 4, {1250, 1250, 1250}, 3, 3, 3},
        {"four frames, a skipped stage", 4, {2600}, 2, 1, 1},
        {"six frames, a skipped stage", 6, {2600}, 3, 1, 1},
        {"six frames, to the last", 6, {4200}, 5, 1, 1},
        {"the lethal hit", 4, {5000}, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmouredRig a(c.frames);
        Safebox* e = a.make<Safebox>();
        // Past the sound groups' least intervals.
        a.rig.step(20);
        Safebox* twin = a.rig.twinOnClient(e);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->classprop_numDamageStages, c.frames);
        Sound* clang = findSoundResource(L"impactMetal1");
        const int clangsBefore = a.rig.soundStarts(clang);
        const int ricochetsBefore = a.groupStarts(L"ricochets");
        for (int32_t damage : c.hits) {
            a.hit(e, damage, e->position);
            // 0.3 s between hits, so that the least interval of the sounds does not swallow the
            // next one and spoil the counts.
            a.rig.step(15);
        }
        EXPECT_EQ(a.rig.soundStarts(clang) - clangsBefore, c.changes);
        // This counts emitters still in the layer, so it relies on the first one outliving the
        // waits after the later hits.
        EXPECT_EQ(ArmouredRig::countIn<DebrisEmitter>(a.clientLayer(LAYER_EFFECTS_FRONT)), c.changes);
        EXPECT_EQ(a.groupStarts(L"ricochets") - ricochetsBefore, c.ricochets);
        // Both copies are gone after the lethal hit, so the loop must go on before their pointers
        // are used.
        if (c.stage < 0) {
            // Only the death's effects: the flaming debris among the flashes.
            EXPECT_EQ(ArmouredRig::countIn<FlamingDebrisEmitter>(a.clientLayer(LAYER_EFFECTS_MIDDLE)), 1);
            continue;
        }
        for (Safebox* copy : {e, twin}) {
            EXPECT_EQ(copy->damageStage, c.stage);
            EXPECT_EQ(copy->pSkin, copy->frames->skins[static_cast<size_t>(c.stage)]);
        }
    }
}

TEST(Safebox, SatellitesForEveryPlayerWhenDestroyedNoneWhenItVanishes) {
    struct Case {
        const char* name;
        int extraPlayers;
        bool bVanish;
        int satellites;
    };
    const Case cases[] = {
        {"a solo game", 0, false, 1},
        {"four players", 3, false, 4},
        {"four players, the safe vanishes", 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmouredRig a;
        auto* root = dynamic_cast<MyRootObject*>(a.rig.server->root);
        ASSERT_NE(root, nullptr);
        a.rig.onServer([&] {
            for (int i = 0; i < c.extraPlayers; ++i)
                createInOrder(new PlayerInfo(), root->playerInfoList.get(), [&](PlayerInfo* made) {
                    PlayerInfoConstructRPC::send(made, 500u + static_cast<uint32_t>(i), root->getAvailablePlayerID(),
                                                 L"Guest");
                });
        });
        a.rig.step(2);
        ASSERT_EQ(root->countPlayers(), 1 + c.extraPlayers);
        Safebox* e = a.make<Safebox>();
        a.rig.step(3);
        // Noted while the safe exists; afterwards the pointer is no longer valid and the UID
        // serves to show that it is gone.
        const int32_t uid = e->objectUID;
        // Seeded right before the end of the safe, so that its satellites take the first draws
        // after the seed. A draw put in between would shift the expected kinds.
        seedProgramRandom(4242);
        if (c.bVanish)
            a.rig.onServer([&] {
                // As the server leaves it at the wave end.
                EnemyVanishRPC::send(e);
                e->bDestroyRequested = true;
            });
        else
            a.hit(e, 1000000, e->position);
        a.rig.step(3);
        EXPECT_EQ(a.rig.server->lookupObject(uid), nullptr);
        EXPECT_EQ(ArmouredRig::countIn<Satellite>(a.serverLayer(LAYER_SATELLITES)), c.satellites);
        EXPECT_EQ(ArmouredRig::countIn<Satellite>(a.clientLayer(LAYER_SATELLITES)), c.satellites);
        // Each kind its own draw of the program-wide generator, (x >> 16) & 3.
        uint32_t x = 4242;
        std::vector<int32_t> kinds;
        for (int i = 0; i < c.satellites; ++i) {
            // The unsigned product wraps at 2^32, which is part of the sequence. The first step
            // from 4242 gives 910374157; shifted by 16 that is 13891, and its low two bits make
            // the first kind 3.
            x = x * 214013u + 2531011u;
            kinds.push_back(static_cast<int32_t>((x >> 16) & 3));
        }
        std::vector<int32_t> made[2];
        OqaBase* layers[2] = {a.serverLayer(LAYER_SATELLITES), a.clientLayer(LAYER_SATELLITES)};
        for (int peer = 0; peer < 2; ++peer)
            for (BasicLink* link = layers[peer]->firstChild; link; link = link->next)
                if (auto* s = dynamic_cast<Satellite*>(static_cast<OqaBase*>(link))) made[peer].push_back(s->satelliteKind);
        // The order counts too: satellites must stand in the layer in the order of their draws,
        // and the client must show the same kinds as the server. When the safe vanishes, all three
        // lists are empty.
        EXPECT_EQ(made[0], kinds);
        EXPECT_EQ(made[1], kinds);
        EXPECT_TRUE(a.rig.inLockStep());
    }
}
