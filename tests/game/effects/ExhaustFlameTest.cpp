// The ship's engine flame: length and thrust, colours, the puffs' start and
// detail, the colours in the owner's state and in a late joiner's ship, and
// the short, still flame under water that lets out a bubble per puff.
#include "game/effects/ExhaustFlame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/program/GameGlobal.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/ObjectTally.h"
#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/effects/AirBubble.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/scenery/ContextBackground.h"
#include "game/session/MyRootObject.h"
#include "platform/ProgramRandom.h"
#include "support/GameRig.h"
#include "support/ShipPictures.h"
#include "support/ShipRig.h"

namespace {

// Counts the puffs whose bHidden flag is clear. The loop follows the flame's own count, so it
// stays in step with the pool.
int shownPuffs(const ExhaustFlame& flame) {
    int shown = 0;
    for (int i = 0; i < flame.count; ++i) shown += flame.pParticles[i].bHidden ? 0 : 1;
    return shown;
}

}  // namespace

// The rig comes before the flame because it supplies the exhaust frames the flame's skins are
// checked against, and being declared first it is also destroyed last.
TEST(ExhaustFlame, DefaultsAndSetExhaust) {
    ShipRig rig;
    ExhaustFlame flame;
    EXPECT_EQ(flame.count, 10);
    EXPECT_FLOAT_EQ(flame.length, 16.0f);
    EXPECT_FLOAT_EQ(flame.thrust, 1.0f);
    EXPECT_FLOAT_EQ(flame.travel, 100.0f);
    EXPECT_FLOAT_EQ(flame.lengthScale, 1.0f);  // a 16-unit sprite
    EXPECT_EQ(flame.flameA.pSkin, rig.frames(L"exhaustSpaceship")->skins[0]);
    EXPECT_EQ(flame.flameB.pSkin, rig.frames(L"exhaustSpaceship")->skins[1]);
    EXPECT_EQ(shownPuffs(flame), 0);

    struct Case {
        float length, thrust;
        float gotLength, widthScale, travel;
    };
    // Thrust above 1 stretches the flame: 32 at thrust 2 gives 64. Thrust below 1 leaves the
    // length alone: 32 at 0.5 stays 32. Width follows thrust directly, and travel is 100 times
    // thrust.
    const Case cases[] = {{64, 1, 64, 1, 100}, {32, 2, 64, 2, 200}, {32, 0.5f, 32, 0.5f, 50}};
    // One flame runs through all the cases, so each call must replace the earlier values; anything
    // that built on the last length or travel would fail by the second or third case.
    for (const Case& c : cases) {
        flame.setExhaust(c.length, c.thrust);
        EXPECT_FLOAT_EQ(flame.length, c.gotLength);
        EXPECT_FLOAT_EQ(flame.widthScale, c.widthScale);
        EXPECT_FLOAT_EQ(flame.travel, c.travel);
        EXPECT_FLOAT_EQ(flame.lengthScale, c.gotLength / 16.0f);
    }
}

TEST(ExhaustFlame, ColoursAndState) {
    ShipRig rig;
    ExhaustFlame flame;
    // Black as the second colour shows where the puffs' tint comes from: a quarter of the way from
    // 0 to 255 is 63, or 0x3f, in each channel. Mixing from the first colour would leave one
    // channel at 0xff.
    flame.setColours(0xff0000ffu, 0xff000000u);
    EXPECT_EQ(flame.flameA.color, 0xff0000ffu);
    EXPECT_EQ(flame.flameB.color, 0xff000000u);
    // A quarter of the way to white.
    for (int i = 0; i < flame.count; ++i) EXPECT_EQ(flame.pParticles[i].color & 0xffffffu, 0x3f3f3fu) << i;

    Packet packet(PACKET_NETWORK);
    // The same method writes and reads; rewindToRead switches the packet's direction between the
    // two calls.
    flame.netSerializeState(packet);
    packet.rewindToRead();
    ExhaustFlame copy;
    copy.netSerializeState(packet);
    EXPECT_FALSE(packet.hasError());
    // Nothing left over means the read took exactly what the write put in, so data following it in
    // a packet would stay aligned.
    EXPECT_EQ(packet.remaining(), 0);
    EXPECT_EQ(copy.flameA.color, 0xff0000ffu);
    EXPECT_EQ(copy.flameB.color, 0xff000000u);
}

TEST(ExhaustFlame, PuffsStartByAgeAndOnlyAtHighDetail) {
    ShipRig rig;
    seedProgramRandom(30);
    ExhaustFlame flame;
    flame.position = Vector(10, 20, 0);
    flame.updateVisuals();

    // Low detail: the sprites flicker, no puff shows.
    rig.global->config.detailLevel = 0;
    // Sixty ticks of 0.05 make 3 s, well past the longest hidden age, so only the detail level can
    // be keeping the puffs away.
    for (int i = 0; i < 60; ++i) flame.tick(0.05 * i, 0.05);
    EXPECT_EQ(shownPuffs(flame), 0);
    EXPECT_NE(flame.scale.x, 1.0f);

    // High detail: every hidden age runs out within 1 / 1.3 s.
    rig.global->config.detailLevel = 1;
    flame.reset();
    EXPECT_EQ(shownPuffs(flame), 0);
    // Sixteen ticks make 0.8 s, just over 1 / 1.3 = 0.77 s; fifteen would stop at 0.75 s and could
    // leave a puff hidden.
    for (int i = 0; i < 16; ++i) flame.tick(0.05 * i, 0.05);
    EXPECT_EQ(shownPuffs(flame), 10);
    // Facing +x, puffs fly back within pi/16 of -x, from the nozzle line.
    for (int i = 0; i < flame.count; ++i) {
        const ExhaustFlameParticle& p = flame.pParticles[i];
        EXPECT_LE(std::fabs(p.start.y - 20.0f), 4.0f) << i;
        // At the default travel of 100, the widest angle still gives 100 cos(pi/16) = 98 units
        // backwards, so 95 leaves a small margin.
        EXPECT_LT(p.end.x, p.start.x - 95.0f) << i;
        EXPECT_LE(p.color >> 24, 255u);
    }
}

TEST(ExhaustFlame, UnderWaterShortAndStillWithABubblePerRespawn) {
    GameRig rig;
    rig.global->config.detailLevel = 1;
    rig.onClient([&] {
        // The scenery must be set before the flame is built, since the constructor's defaults
        // already depend on it. A failed ASSERT in this block leaves only the lambda, not the
        // whole test.
        GameRig::controllerOf(rig.client)->getBackground()->local_setSceneryType(2);
        ASSERT_TRUE(ExhaustFlame::isUnderwater());
        seedProgramRandom(64);
        ExhaustFlame flame;
        // The default flame is already the underwater one.
        EXPECT_FLOAT_EQ(flame.length, 8.0f);
        EXPECT_FLOAT_EQ(flame.thrust, 0.125f);

        flame.setExhaust(64.0f, 1.0f);
        // Water halves the length and cuts thrust to an eighth: 64 becomes 32, travel 100 becomes
        // 12.5, and the length scale is 32 / 16 = 2.
        EXPECT_FLOAT_EQ(flame.length, 32.0f);
        EXPECT_FLOAT_EQ(flame.thrust, 0.125f);
        EXPECT_FLOAT_EQ(flame.widthScale, 0.125f);
        EXPECT_FLOAT_EQ(flame.travel, 12.5f);
        EXPECT_FLOAT_EQ(flame.lengthScale, 2.0f);
        // A nearly still flicker: at its widest, 1/64 wider.
        flame.tick(PI / 128.0, 0.0);
        EXPECT_NEAR(flame.scale.x, 0.125f * (1.0f + 1.0f / 64), 1e-6f);
        EXPECT_NEAR(flame.scale.y, 2.0f / (1.0f + 1.0f / 256), 1e-5f);

        // Every respawn lets out one bubble, and nothing else is made.
        flame.position = Vector(40.0f, -30.0f, 0.0f);
        flame.rotation.z = 0.0f;
        flame.updateVisuals();
        ObjectTally tally;
        int respawns = 0;
        int bubblesMade = 0;
        {
            // The tally opens after the flame is built, so the flame's own parts are not counted.
            ObjectTally::Scope scope(&tally);
            for (int i = 1; i <= 90; ++i) {
                // Ages are copied before the tick because a respawn shows only as an age that has
                // dropped; otherwise it grows.
                float ages[ExhaustFlame::DEFAULT_COUNT];
                for (int k = 0; k < flame.count; ++k) ages[k] = flame.pParticles[k].age;
                const BasicLink* lastBefore = flame.bubbles.lastChild;
                flame.tick(i / 60.0, 1.0 / 60);
                for (int k = 0; k < flame.count; ++k) respawns += flame.pParticles[k].age < ages[k] ? 1 : 0;
                // New bubbles join at the tail, so walking back to the old tail visits just this
                // tick's. If the list was empty, the walk ends at null.
                for (BasicLink* l = flame.bubbles.lastChild; l && l != lastBefore; l = l->prev) {
                    auto* bubble = dynamic_cast<AirBubble*>(static_cast<OqaBase*>(l));
                    ASSERT_NE(bubble, nullptr);
                    ++bubblesMade;
                    // Out of the nozzle, thrown back twice the puffs' travel.
                    EXPECT_NEAR(bubble->start.x, 40.0f, 1e-4f);
                    // Twice the travel of 12.5 is 25 units back from x 40, which gives 15.
                    EXPECT_NEAR(bubble->end.x, 15.0f, 1e-3f);
                    EXPECT_GE(bubble->lifetime, 0.5);
                    EXPECT_LT(bubble->lifetime, 1.5);
                }
            }
        }
        // Ninety frames are 1.5 s, time for all ten puffs to respawn at least once. This also
        // keeps the equality below from passing with zero on both sides.
        EXPECT_GE(respawns, 10);
        EXPECT_EQ(bubblesMade, respawns);
        int held = 0;
        for (BasicLink* l = flame.bubbles.firstChild; l; l = l->next) ++held;
        // Live objects must match the bubbles still in the list, so expired ones have been deleted
        // and no other object lingers.
        EXPECT_EQ(tally.getLive(), held);
    });
}

TEST(ExhaustFlame, ColoursReachALateJoinersShip) {
    GameRig rig(GameRig::Setup{.bShellController = false});
    rig.step(2);
    PlayerInfo* record = static_cast<MyRootObject*>(rig.server->root)->findPlayerInfoByConnection(rig.client->hostUID);
    ASSERT_NE(record, nullptr);
    PlayerObject* ship = record->pPlayerObject.get();
    ASSERT_NE(ship, nullptr);
    rig.onServer([&] {
        // The last two of the nine colours are the flame's. All nine differ, so a swapped argument
        // would show.
        ship->setColours(0xff101010u, 0xff202020u, 0xff303030u, 0xff404040u, 0xff505050u, 0xff606060u, 0xff707070u,
                         0xff0000ffu, 0xff00ff00u);
    });
    // These steps run before the late client joins, so it must receive the colours with the ship's
    // existing state and cannot have seen the change itself.
    rig.step(2);
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    PlayerObject* copy = rig.twinOnClient(ship, late);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->model.exhaust.flameA.color, 0xff0000ffu);
    EXPECT_EQ(copy->model.exhaust.flameB.color, 0xff00ff00u);
}
