// The key: a falling pick-up worth 11,111 that adds a key to the profile of
// the machine whose player takes it while still in the game; its glow and
// its animation through every frame.
#include "game/collectibles/CollectibleKey.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PickupRig.h"
#include "app/GodCorona.h"
#include "app/ProfileData.h"
#include "app/Stats.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Texture.h"
#include "game/collectibles/CollectibleKeyRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/vocabulary/Tally.h"

// Each test builds its own rig with a server and a client in one process, makes the key on the
// server and steps frames so that the client gets its copy. The first test drops the key on a
// waiting ship and reads what both peers did with it. The second puts no ship in the game, so the
// key lives long enough for its throw, its glow and its frames to be compared between the peers.
// Objects must be stepped once before their client twin is looked up.
TEST(CollectibleKey, ProfileKeyOnTheOwnersClientOnly) {
    struct Case {
        const char* name;
        bool bClientsPlayer, bGameOver;
        int32_t keys, score;
    };
    // The server and the client share this process's profile: it holds 5.
    const Case cases[] = {
        {"the client's own player", true, false, 6, 11111},
        {"a player of another machine", false, false, 5, 11111},
        {"the client's own player after game over: no score either", true, true, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickupRig p;
        p.rig.addDataSetStubs(8);
        p.rig.profile().counters[ProfileData::KEYS_COUNTER].set(5);
        PlayerInfo* ann = p.addPlayer(0);
        // A radius of 60 keeps the key in reach for the three frames below: thrown at under 300
        // units per second, it covers about 18 units in 0.06 s.
        p.addShip(ann, 0, 0, 60.0f);
        if (c.bClientsPlayer)
            p.rig.onServer([&] { PlayerInfoSetIdentityRPC::send(ann, p.rig.client->hostUID, WideString<256>(L"P")); });
        p.rig.step(1);
        // The flag is written straight into both copies, because each peer rewards the player from
        // its own record. Setting it on one side only would make the two scores differ.
        for (PlayerInfo* player : {ann, p.rig.twinOnClient(ann)}) player->bGameOver = c.bGameOver;
        Sound* sound = p.rig.addSound(L"keyCollect");
        p.make<CollectibleKey>([](CollectibleKey* k) { k->construct(Vector(0, 0)); });
        p.rig.step(3);
        // Only the first case goes from 5 to 6. Server and client handlers both run against this
        // one profile, so a key added by both would show as 7.
        EXPECT_EQ(p.rig.profile().counters[ProfileData::KEYS_COUNTER].get(), c.keys);
        for (NetRole* role : {static_cast<NetRole*>(p.rig.server), static_cast<NetRole*>(p.rig.client)}) {
            EXPECT_EQ(GameRig::twin<PlayerInfo>(role, ann->objectUID)->score, c.score);
            // Game over stops the score and the profile key but not the wave counts, the bonus
            // tally or the sound, which are expected alike in all three cases.
            Stats& stats = GameRig::controllerOf(role)->getWaveStats();
            EXPECT_EQ(stats.keysSpawned.get(), 1);
            EXPECT_EQ(stats.keysCollected.get(), 1);
            EXPECT_EQ(PickupRig::countPickups(role), 0);
        }
        EXPECT_EQ(p.gc->getAwards().tallies[TALLY_BONUSES + static_cast<int>(PlayerInfo::BONUS_KEY)], 1);
        EXPECT_EQ(p.rig.soundStarts(sound), 1);
    }
}

TEST(CollectibleKey, FallsFromARandomThrowAndShowsEveryFrame) {
    PickupRig p;
    p.rig.addDataSetStubs(4);
    CollectibleKey* key = p.make<CollectibleKey>([](CollectibleKey* k) { k->construct(Vector(20, 200)); });
    EXPECT_EQ(key->position, Vector(20, 200, 0));
    // Read before the first step, while the velocity is still the throw itself; from then on the
    // fall changes it.
    const Vector thrown = key->velocity;
    p.rig.step(1);
    CollectibleKey* copy = p.rig.twinOnClient(key);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(key->points, 11111);
    EXPECT_TRUE(key->bBounce);
    // 100 to 300 units per second, the same on every peer.
    const float speed = std::hypot(thrown.x, thrown.y);
    EXPECT_GE(speed, 100.0f);
    EXPECT_LT(speed, 300.0f);
    EXPECT_EQ(copy->velocity, key->velocity);
    EXPECT_EQ(copy->position, key->position);
    // The glow behind it.
    ASSERT_NE(copy->glow, nullptr);
    EXPECT_EQ(copy->glow->color, 0xffa0ffffu);
    EXPECT_EQ(copy->glow->scale, Vector(0.4f, 0.4f, 1.0f));
    EXPECT_EQ(copy->glow->phaseSpeed, 4.0);
    EXPECT_EQ(copy->glow->rotationRate, 0.0f);
    // All four frames show on the client; the server keeps the first.
    bool shown[4] = {};
    // Sixty frames are 1.2 s. The twin is looked up again before each pass, so the loop ends
    // rather than read a copy that has been removed.
    for (int i = 0; i < 60 && GameRig::twin<CollectibleKey>(p.rig.client, key->objectUID); ++i) {
        int k = 0;
        while (k < 4 && copy->keyFrames->skins[k] != copy->pSkin) ++k;
        // k reaches 4 when the skin shown is none of the key's frames, which would also index past
        // the end of shown.
        ASSERT_LT(k, 4);
        shown[k] = true;
        EXPECT_EQ(key->pSkin, key->keyFrames->skins[0]);
        p.rig.step(1);
    }
    EXPECT_TRUE(shown[0] && shown[1] && shown[2] && shown[3]);
}
