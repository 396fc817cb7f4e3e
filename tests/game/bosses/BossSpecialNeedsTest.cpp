// The special-needs boss in the boss test wave at zoom 1, on a server and a
// client: built above the top edge with its cry, the two swoops (droppings
// only inside the field, one check every 0.25 s), the settling, the ring and
// the sixteen droppings round, the endless wander, a pluck on every hit but
// the killing one, a late joiner and hostile records.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "engine/audio/Sound.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBasePointer.h"
#include "engine/gfx/MathConstants.h"
#include "fx/SoundGroup.h"
#include "game/bosses/BossSpecialNeedsRPCs.h"
#include "game/bosses/BossSpecialNeedsTough.h"
#include "game/effects/ExpandingRing.h"
#include "game/navigation/Navigator.h"
#include "game/projectiles/BulletDroppings.h"
#include "game/session/GameClient.h"
#include "support/FigureBossFight.h"

namespace {

void sendNeedsConstruct(OqaBase* boss) { static_cast<BossSpecialNeedsA*>(boss)->construct(); }

using NeedsFight = FigureBossFight<BossSpecialNeedsA>;

}  // namespace

TEST(BossSpecialNeeds, SwoopsSettlesRingsThenWanders) {
    NeedsFight f(&sendNeedsConstruct, 1.0f);
    Sound* cry = f.wave.addSound(L"specialNeedsCry");
    ASSERT_TRUE(f.start());
    EXPECT_EQ(f.wave.soundStarts(cry), 1);
    EXPECT_EQ(f.server->hitPoints, 100000);
    for (BossSpecialNeedsA* b : {f.server, f.client}) {
        EXPECT_FLOAT_EQ(b->navigator->position.x, 0.0f);
        EXPECT_FLOAT_EQ(b->navigator->position.y, 480.0f);
    }
    EXPECT_NEAR(f.stepUntilState(BossSpecialNeedsA::STATE_SWOOPS, 100), 80, 2);

    // The swoops: every dropping starts inside the field (x in [-400, 400),
    // y in (-240, 240]), at most one per five frames.
    float leftmost = 0.0f, rightmost = 0.0f;
    int droppings = 0, lastDrop = -100, closest = 100;
    for (int frame = 0; frame < 600 && f.server->state == BossSpecialNeedsA::STATE_SWOOPS; ++frame) {
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        f.wave.step(1);
        leftmost = std::min(leftmost, f.server->navigator->position.x);
        rightmost = std::max(rightmost, f.server->navigator->position.x);
        for (int32_t uid = mark + 1; uid < f.wave.server->nextObjectUID; ++uid)
            if (auto* d = dynamic_cast<BulletDroppings*>(f.wave.server->lookupObject(uid))) {
                ++droppings;
                EXPECT_GE(d->position.x, -400.0f);
                EXPECT_LT(d->position.x, 400.0f);
                EXPECT_GT(d->position.y, -240.0f);
                EXPECT_LE(d->position.y, 240.0f);
                EXPECT_FLOAT_EQ(d->speed, 150.0f);
                EXPECT_FLOAT_EQ(d->scale.x, 2.0f);
                closest = std::min(closest, frame - lastDrop);
                lastDrop = frame;
            }
    }
    EXPECT_EQ(f.server->state, BossSpecialNeedsA::STATE_SETTLE);
    EXPECT_NEAR(leftmost, -570.0f, 0.5f);
    EXPECT_NEAR(rightmost, 570.0f, 0.5f);
    EXPECT_GT(droppings, 10);
    EXPECT_EQ(closest, 5);
    EXPECT_TRUE(f.wave.inLockStep(false, false));

    ASSERT_GT(f.stepUntilState(BossSpecialNeedsA::STATE_RING, 400), 0);
    EXPECT_NEAR(f.server->navigator->position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(f.server->navigator->position.y, 60.0f, 1e-3f);
    f.wave.step(1);
    auto rings = NeedsFight::inLayer<ExpandingRing>(f.wave.client, LAYER_EFFECTS_BACK);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_TRUE(rings[0]->bReverse && rings[0]->bEaseOut);
    EXPECT_DOUBLE_EQ(rings[0]->rate, 1.0);
    EXPECT_TRUE(NeedsFight::inLayer<ExpandingRing>(f.wave.server, LAYER_EFFECTS_BACK).empty());

    const int32_t mark = f.wave.server->nextObjectUID - 1;
    EXPECT_NEAR(f.stepUntilState(BossSpecialNeedsA::STATE_ROUND, 40), 19, 1);
    f.wave.step(1);
    std::set<int> directions;
    for (int32_t uid = mark + 1; uid < f.wave.client->nextObjectUID; ++uid)
        if (auto* d = dynamic_cast<BulletDroppings*>(f.wave.client->lookupObject(uid))) {
            EXPECT_FLOAT_EQ(d->speed, 100.0f);
            directions.insert(static_cast<int>(std::lround(d->heading / (PI / 8.0f))));
        }
    EXPECT_EQ(directions.size(), 16u);
    EXPECT_EQ(*directions.begin(), 0);
    EXPECT_EQ(*directions.rbegin(), 15);
    EXPECT_TRUE(f.wave.inLockStep(false, false));

    EXPECT_NEAR(f.stepUntilState(BossSpecialNeedsA::STATE_WANDER, 80), 59, 1);
    // Wandering for good: never an empty queue, droppings on (one each
    // 0.25 s while on the field, where the wander mostly keeps it).
    int wanderDrops = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const int32_t mark = f.wave.server->nextObjectUID - 1;
        f.wave.step(1);
        ASSERT_EQ(f.server->state, BossSpecialNeedsA::STATE_WANDER);
        ASSERT_NE(f.server->navigator->firstChild, nullptr) << frame;
        wanderDrops += NeedsFight::madeAbove(f.wave.server, mark)[NeedsFight::nameOf(BulletDroppings::classRecord)];
    }
    EXPECT_GE(wanderDrops, 30);
    EXPECT_LE(wanderDrops, 40);
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// A pluck on every hit but the killing one; the flinch holds the head's
// last frame; the death clears every enemy bullet.
TEST(BossSpecialNeeds, HitsAndDeath) {
    NeedsFight f(&sendNeedsConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    f.wave.onServer([&] { f.server->attack(BossSpecialNeedsA::ATTACK_ROUND, Vector(0.0f, 120.0f, 0.0f)); });
    const int plucks = f.groupStarts(L"razizorPlucks");
    f.wave.onServer([&] { f.server->takeDamage(nullptr, nullptr, 1000, 0, false, nullptr, f.server->position); });
    f.wave.step(1);
    EXPECT_EQ(f.client->hitPoints, 99000);
    EXPECT_EQ(f.groupStarts(L"razizorPlucks") - plucks, 1);
    // At a pitch offset of -0.5 to -0.25.
    EXPECT_GE(f.groupRates(L"razizorPlucks").back(), 0.5f);
    EXPECT_LE(f.groupRates(L"razizorPlucks").back(), 0.75f);
    EXPECT_EQ(f.client->figure.frameIndex, f.client->figure.frameCount() - 1);
    EXPECT_EQ(NeedsFight::inLayer<BulletDroppings>(f.wave.client, LAYER_ENEMY_BULLETS).size(), 16u);
    f.wave.onServer([&] { f.server->takeDamage(nullptr, nullptr, 200000, 0, false, nullptr, f.server->position); });
    f.wave.step(2);
    EXPECT_EQ(f.groupStarts(L"razizorPlucks") - plucks, 1);
    EXPECT_TRUE(NeedsFight::inLayer<OqaBase>(f.wave.server, LAYER_ENEMY_BULLETS).empty());
    EXPECT_TRUE(NeedsFight::inLayer<OqaBase>(f.wave.client, LAYER_ENEMY_BULLETS).empty());
    EXPECT_TRUE(f.wave.inLockStep(false, false));
}

// A late joiner gets the bob phase and the state with its time, and its
// next attack's droppings take the server's UIDs.
TEST(BossSpecialNeeds, LateJoinerFollowsTheFight) {
    NeedsFight f(&sendNeedsConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    f.wave.step(10);
    GameClient* late = f.wave.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* copy = GameRig::twin<BossSpecialNeedsA>(late, f.server->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->bobPhase, f.server->bobPhase, 2e-3f);
    EXPECT_EQ(copy->state, 0);
    EXPECT_EQ(copy->stateGoto, BossSpecialNeedsA::STATE_SWOOPS);
    EXPECT_NEAR(copy->timeInState, f.server->timeInState, 0.02);
    const int32_t mark = f.wave.server->nextObjectUID - 1;
    f.wave.onServer([&] { f.server->attack(BossSpecialNeedsA::ATTACK_ROUND, Vector(0.0f, 120.0f, 0.0f)); });
    f.wave.step(1);
    EXPECT_EQ(NeedsFight::madeAbove(late, mark)[NeedsFight::nameOf(BulletDroppings::classRecord)], 16);
    for (int32_t uid = mark + 1; uid < f.wave.server->nextObjectUID; ++uid)
        if (OqaBase* mine = f.wave.server->lookupObject(uid)) {
            ASSERT_NE(late->lookupObject(uid), nullptr) << uid;
            EXPECT_EQ(late->lookupObject(uid)->getRuntimeClass(), mine->getRuntimeClass()) << uid;
        }
}

// Attack kinds -1 and 4 from a host make nothing; bare bodies spawned and
// copied do not crash.
TEST(BossSpecialNeeds, HostileHostOnAClient) {
    NeedsFight f(&sendNeedsConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    for (int32_t kind : {-1, 4, INT_MAX}) {
        SCOPED_TRACE(kind);
        const int32_t mark = f.wave.client->nextObjectUID - 1;
        Packet hostile(PACKET_NETWORK);
        f.wave.onServer([&] {
            BossSpecialNeedsAAttackRPC call(f.server, Vector(), kind);
            f.wave.server->queueRPC(&call, &hostile);
        });
        EXPECT_TRUE(RolePair::deliver(hostile, f.wave.client));
        EXPECT_TRUE(NeedsFight::madeAbove(f.wave.client, mark).empty());
    }
    for (RuntimeClass* record :
         {&BossSpecialNeeds::classRecord, &BossSpecialNeedsA::classRecord, &BossSpecialNeedsTough::classRecord}) {
        SCOPED_TRACE(wideToUtf8(record->name));
        OqaBase* bare = nullptr;
        f.wave.onServer([&] {
            bare = static_cast<OqaBase*>(record->createObject());
            f.wave.server->registerObject(bare, 0);
            GameRig::controllerOf(f.wave.server)->getLayer(LAYER_ENEMIES)->addChild(bare);
        });
        f.wave.step(3);
        ASSERT_NE(f.wave.client->lookupObject(bare->objectUID), nullptr);
        if (auto* fight = dynamic_cast<BossSpecialNeedsA*>(bare)) {
            f.wave.onServer([&] { fight->attack(BossSpecialNeedsA::ATTACK_DROPPING, Vector()); });
            f.wave.step(2);
        }
    }
}
