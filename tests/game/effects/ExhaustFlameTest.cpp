// The ship's engine flame: length and thrust, colours, the puffs' start and
// detail, and the colours in the owner's state.
#include "game/effects/ExhaustFlame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/io/Packet.h"
#include "platform/ProgramRandom.h"
#include "support/ShipRig.h"

namespace {

int shownPuffs(const ExhaustFlame& flame) {
    int shown = 0;
    for (int i = 0; i < flame.count; ++i) shown += flame.pParticles[i].bHidden ? 0 : 1;
    return shown;
}

}  // namespace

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
    const Case cases[] = {{64, 1, 64, 1, 100}, {32, 2, 64, 2, 200}, {32, 0.5f, 32, 0.5f, 50}};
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
    flame.setColours(0xff0000ffu, 0xff000000u);
    EXPECT_EQ(flame.flameA.color, 0xff0000ffu);
    EXPECT_EQ(flame.flameB.color, 0xff000000u);
    // A quarter of the way to white.
    for (int i = 0; i < flame.count; ++i) EXPECT_EQ(flame.pParticles[i].color & 0xffffffu, 0x3f3f3fu) << i;

    Packet packet(PACKET_NETWORK);
    flame.netSerializeState(packet);
    packet.rewindToRead();
    ExhaustFlame copy;
    copy.netSerializeState(packet);
    EXPECT_FALSE(packet.hasError());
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
    for (int i = 0; i < 60; ++i) flame.tick(0.05 * i, 0.05);
    EXPECT_EQ(shownPuffs(flame), 0);
    EXPECT_NE(flame.scale.x, 1.0f);

    // High detail: every hidden age runs out within 1 / 1.3 s.
    rig.global->config.detailLevel = 1;
    flame.reset();
    EXPECT_EQ(shownPuffs(flame), 0);
    for (int i = 0; i < 16; ++i) flame.tick(0.05 * i, 0.05);
    EXPECT_EQ(shownPuffs(flame), 10);
    // Facing +x, puffs fly back within pi/16 of -x, from the nozzle line.
    for (int i = 0; i < flame.count; ++i) {
        const ExhaustFlameParticle& p = flame.pParticles[i];
        EXPECT_LE(std::fabs(p.start.y - 20.0f), 4.0f) << i;
        EXPECT_LT(p.end.x, p.start.x - 95.0f) << i;
        EXPECT_LE(p.color >> 24, 255u);
    }
}
