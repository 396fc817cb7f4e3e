// The ship's picture: frames picked by banking and facing, paint-job layers,
// colours, the engine flame and the replicated look.
#include "game/player/SpaceshipModel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/SpaceshipCustomizationData.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "support/ShipRig.h"

namespace {

// Index of the sprite's skin in the texture's frames; -1 for none, -2 for a foreign skin.
int frameIndex(const Renderable& sprite, Texture* frames) {
    // Checked before the texture, so an empty sprite gives -1 even when the expected texture is
    // missing too.
    if (!sprite.pSkin) return -1;
    if (!frames) return -2;
    // Skins are matched by pointer, so the right frame number from another layer's texture doesn't
    // count as a match.
    for (size_t i = 0; i < frames->skins.size(); ++i)
        if (frames->skins[i] == sprite.pSkin) return int(i);
    return -2;
}

}  // namespace

// With N frames, the mode 0 cases fit an equal blend of bank and facing: (roll + 1) / 4 + angle /
// (2 PI), times N. Roll 1 facing up gives 0.5 + 0.25 = 0.75, frame 6 of 8. Mode 1 cases follow the
// bank alone, (roll + 1) / 2, and mode 2 cases the facing alone. Mode 7 falls back to frame 0 but
// still stores the roll.
TEST(SpaceshipModel, RollAndFacingPickTheFrame) {
    ShipRig rig(8);
    struct Case {
        int mode;
        float roll;
        float angle;
        int frame;
        float storedRoll;
    };
    const Case cases[] = {
        {0, 0.0f, PI / 2, 4, 0.0f},  // level, facing up: the middle
        {0, 1.0f, PI / 2, 6, 1.0f},  // 0.75 N
        {0, -1.0f, PI / 2, 2, -1.0f},
        {0, 2.0f, PI / 2, 6, 1.0f},  // stored as 1
        {0, 1.0f, PI, 7, 1.0f},      // N, clamped to the last frame
        {0, -1.0f, 0.0f, 0, -1.0f},
        {1, 0.0f, 0.0f, 4, 0.0f},
        {1, 1.0f, 0.0f, 7, 1.0f},
        {1, -1.0f, 0.0f, 0, -1.0f},
        {2, 0.0f, PI / 2, 4, 0.0f},
        {2, 0.0f, PI, 7, 0.0f},
        {2, 0.0f, 0.0f, 0, 0.0f},
        {7, 1.0f, PI / 2, 0, 1.0f},
    };
    // The rig must exist before the model, whose constructor already takes its frames from the
    // registered textures.
    SpaceshipModel model;
    // A new model has no paint layers, so without this call the three paint checks below would see
    // -1.
    model.setPaintJobs(1, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " roll " << c.roll << " angle " << c.angle);
        // setRoll picks the frame from the rotation it finds at the call, so the angle has to be
        // set first.
        model.rotation.z = c.angle;
        model.setRoll(c.mode, c.roll);
        EXPECT_EQ(model.roll, c.storedRoll);
        EXPECT_EQ(frameIndex(model.hullSprite, rig.frames(L"spaceshipClassicPlain")), c.frame);
        EXPECT_EQ(frameIndex(model.cockpitSprite, rig.frames(L"spaceshipClassicCockpit")), c.frame);
        EXPECT_EQ(frameIndex(model.specularSprite, rig.frames(L"spaceshipClassicSpecular")), c.frame);
        EXPECT_EQ(frameIndex(model.specularSprite2, rig.frames(L"spaceshipClassicSpecular")), c.frame);
        EXPECT_EQ(frameIndex(model.fuselagePaintSprite, rig.frames(L"spaceshipClassicPaintjobFuselageA")), c.frame);
        EXPECT_EQ(frameIndex(model.podsPaintSprite, rig.frames(L"spaceshipClassicPaintjobPodsA")), c.frame);
        EXPECT_EQ(frameIndex(model.wingPaintSprite, rig.frames(L"spaceshipClassicPaintjobWingA")), c.frame);
    }
    // framePosition maps the chosen frame onto -1..1: 6 of 8 is 0.5, 8 of 8 is 1.
    model.rotation.z = PI / 2;
    // The position is 2 * frame / N - 1, taken before the clamp to the last skin. Hence 2 * 6 / 8
    // - 1 = 0.5 here, and a full 1 below although the skin drawn there is number 7.
    model.setRoll(0, 1.0f);
    EXPECT_FLOAT_EQ(model.framePosition, 0.5f);
    model.rotation.z = PI;
    model.setRoll(0, 1.0f);
    EXPECT_FLOAT_EQ(model.framePosition, 1.0f);
}

TEST(SpaceshipModel, ConstructionIsClassicAndLevel) {
    ShipRig rig(8);
    SpaceshipModel model;
    EXPECT_EQ(model.hullType, 1);
    EXPECT_EQ(model.hullFrames, rig.frames(L"spaceshipClassicPlain"));
    EXPECT_EQ(model.cockpitFrames, rig.frames(L"spaceshipClassicCockpit"));
    EXPECT_EQ(model.specularFrames, rig.frames(L"spaceshipClassicSpecular"));
    // Rotation 0, roll 0: a quarter of the way.
    EXPECT_EQ(frameIndex(model.hullSprite, model.hullFrames), 2);
    // Paint layers stay empty until a paint job is set, unlike hull, cockpit and specular, which
    // are filled at construction.
    EXPECT_EQ(model.fuselagePaintSprite.pSkin, nullptr);
    EXPECT_EQ(model.sideFlame1.pSkin, rig.frames(L"exhaustSpaceship")->skins[0]);
    EXPECT_EQ(model.sideFlame2.pSkin, rig.frames(L"exhaustSpaceship")->skins[0]);
    // Unknown hull types change nothing but the number.
    model.setHullType(5);
    EXPECT_EQ(model.hullType, 5);
    EXPECT_EQ(model.hullFrames, rig.frames(L"spaceshipClassicPlain"));
}

// Job numbers count from 1, so 1 is A and 4 is D. Each part has its own range: the pods end at C,
// which is why job 4 gives fuselage and wing a layer but the pods none. Zero and negative numbers
// also mean no layer.
TEST(SpaceshipModel, PaintJobsOutsideTheTableGiveNoLayer) {
    ShipRig rig(4);
    struct Case {
        int32_t fuselage, pods, wing;
        const wchar_t* fuselageFrames;
        const wchar_t* podsFrames;
        const wchar_t* wingFrames;
    };
    const Case cases[] = {
        {1, 2, 3, L"spaceshipClassicPaintjobFuselageA", L"spaceshipClassicPaintjobPodsB",
         L"spaceshipClassicPaintjobWingC"},
        {4, 4, 4, L"spaceshipClassicPaintjobFuselageD", nullptr, L"spaceshipClassicPaintjobWingD"},
        {5, -1, 0, nullptr, nullptr, nullptr},
        {3, 3, 2, L"spaceshipClassicPaintjobFuselageC", L"spaceshipClassicPaintjobPodsC",
         L"spaceshipClassicPaintjobWingB"},
    };
    SpaceshipModel model;
    // One model runs through the cases in order, so a job without a layer must also clear what the
    // previous case left: pods B is gone in the second case, fuselage D in the third.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fuselage << " " << c.pods << " " << c.wing);
        model.setPaintJobs(c.fuselage, c.pods, c.wing);
        // Level at rotation 0 is a quarter of the way, frame 1 of 4, the index expected of every
        // layer present.
        model.setRoll(0, 0.0f);
        EXPECT_EQ(model.fuselagePaintJob, c.fuselage);
        EXPECT_EQ(model.podsPaintJob, c.pods);
        EXPECT_EQ(model.wingPaintJob, c.wing);
        // Built after setPaintJobs because the sequence pointers are copied here; only the sprites
        // are references.
        const struct {
            Renderable& sprite;
            Texture* sequence;
            const wchar_t* expected;
        } layers[] = {{model.fuselagePaintSprite, model.fuselagePaintFrames, c.fuselageFrames},
                      {model.podsPaintSprite, model.podsPaintFrames, c.podsFrames},
                      {model.wingPaintSprite, model.wingPaintFrames, c.wingFrames}};
        for (const auto& l : layers) {
            if (l.expected) {
                EXPECT_EQ(l.sequence, rig.frames(l.expected));
                EXPECT_EQ(frameIndex(l.sprite, rig.frames(l.expected)), 1);
            } else {
                EXPECT_EQ(l.sequence, nullptr);
                EXPECT_EQ(l.sprite.pSkin, nullptr);
            }
        }
    }
}

TEST(SpaceshipModel, CustomizationColoursEveryLayerAndTheFlames) {
    ShipRig rig(4);
    rig.global->profiles.profiles[0].paintJob.setDefaults();
    SpaceshipCustomizationData look;
    SpaceshipCustomizationData::fromProfile(&look);
    SpaceshipModel model;
    model.applyCustomization(look);
    EXPECT_EQ(model.hullSprite.color, 0xff83888au);
    EXPECT_EQ(model.cockpitSprite.color, 0xff76b1d4u);
    EXPECT_EQ(model.fuselagePaintSprite.color, 0xc7b27434u);
    EXPECT_EQ(model.podsPaintSprite.color, 0xc7b27434u);
    EXPECT_EQ(model.wingPaintSprite.color, 0xc7b27434u);
    EXPECT_EQ(model.specularSprite.color, 0x60ffffffu);
    EXPECT_EQ(model.specularSprite2.color, 0x60ffffffu);
    // Side flames: the exhaust colour at half its alpha.
    EXPECT_EQ(model.sideFlame1.color, 0x7fff0000u);
    EXPECT_EQ(model.sideFlame2.color, 0x7fff0000u);
    EXPECT_EQ(model.exhaust.flameA.color, 0xffff0000u);
    EXPECT_EQ(model.exhaust.flameB.color, 0xffff7f00u);
    EXPECT_EQ(model.fuselagePaintFrames, rig.frames(L"spaceshipClassicPaintjobFuselageA"));
    // The default pods job has no frames, yet its sprite took the paint colour above: colours are
    // set whether or not a layer exists.
    EXPECT_EQ(model.podsPaintFrames, nullptr);
    EXPECT_EQ(model.wingPaintFrames, rig.frames(L"spaceshipClassicPaintjobWingB"));
}

TEST(SpaceshipModel, LayersAndFlameFollowTheModel) {
    ShipRig rig(4);
    SpaceshipModel model;
    const Vector at(100, 50, 0);
    const Vector facingUp(0, 0, PI / 2);
    model.setTransform(nullptr, &at, &facingUp, nullptr, nullptr);
    // A layer's local origin lands on the model's position.
    const Vector p = model.hullSprite.local2world(Vector(0, 0, 0));
    EXPECT_NEAR(p.x, 100.0f, 1e-3);
    EXPECT_NEAR(p.y, 50.0f, 1e-3);
    model.tick(0, 0.016);
    // The nozzle 14 units behind the ship, which faces up.
    EXPECT_NEAR(model.exhaust.position.x, 100.0f, 1e-3);
    // The exhaust's position is in world units, not relative to the ship: facing up, behind means
    // down, 50 - 14 = 36.
    EXPECT_NEAR(model.exhaust.position.y, 36.0f, 1e-3);
    EXPECT_NEAR(model.exhaust.rotation.z, PI / 2, 1e-6);
    // High detail: the side flames grow with the banking.
    model.setRoll(0, -0.5f);
    model.tick(0, 0.016);
    // The size of the bank counts, not its sign: roll -0.5 gives a scale of 0.5.
    EXPECT_FLOAT_EQ(model.sideFlame1.scale.x, 0.5f);
    EXPECT_FLOAT_EQ(model.sideFlame1.scale.y, 0.1f);
}

// Width and travel follow the throttle directly, travel being 100 times it. The length has a
// floor: hull 1 keeps 32 at half throttle and doubles to 64 at throttle 2. Hull 2 starts from 64.
TEST(SpaceshipModel, ExhaustLengthByHullType) {
    ShipRig rig(4);
    SpaceshipModel model;
    struct Case {
        int hull;
        float throttle;
        float length, widthScale, travel;
    };
    const Case cases[] = {
        {1, 1.0f, 32, 1, 100}, {1, 0.5f, 32, 0.5f, 50}, {1, 2.0f, 64, 2, 200}, {2, 1.0f, 64, 1, 100}};
    // Registered before the loop, since setHullType(2) looks these frames up.
    rig.addFrames(L"spaceshipHensolo", 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hull << " " << c.throttle);
        model.setHullType(c.hull);
        model.setExhaust(c.throttle);
        EXPECT_FLOAT_EQ(model.exhaust.length, c.length);
        EXPECT_FLOAT_EQ(model.exhaust.widthScale, c.widthScale);
        EXPECT_FLOAT_EQ(model.exhaust.travel, c.travel);
        // The 16-unit flame sprite is stretched to the length.
        EXPECT_FLOAT_EQ(model.exhaust.lengthScale, c.length / 16.0f);
    }
    EXPECT_EQ(model.hullFrames, rig.frames(L"spaceshipHensolo"));
    // Hull 2 swaps only the hull picture; the classic cockpit frames stay.
    EXPECT_EQ(model.cockpitFrames, rig.frames(L"spaceshipClassicCockpit"));
    // Other hull types leave the flame alone.
    model.setHullType(3);
    model.setExhaust(0.25f);
    // Still the throttle of the last case, 1.0, as the 0.25 was ignored.
    EXPECT_FLOAT_EQ(model.exhaust.thrust, 1.0f);
}

TEST(SpaceshipModel, LookTravelsInTheReplicatedState) {
    ShipRig rig(4);
    SpaceshipModel sender;
    // Every colour differs, so two fields swapped in setColours or in the packet would show up
    // below.
    sender.setColours(0xff102030u, 0xff405060u, 0x80a0b0c0u, 0x81000000u, 0x82000000u, 0x40ffffffu, 0x41ffffffu,
                      0xfe0000ffu, 0xff00ff00u);
    sender.setPaintJobs(2, 3, 4);
    Packet packet(PACKET_NETWORK);
    sender.netSerializeState(packet);
    packet.rewindToRead();

    SpaceshipModel receiver;
    // The same method writes on the sender and reads here; the rewind above turns the packet
    // round.
    receiver.netSerializeState(packet);
    ASSERT_FALSE(packet.hasError());
    // Nothing may be left over: the reader has to take exactly what the writer put in.
    EXPECT_EQ(packet.remaining(), 0);
    // Turns the values read into sprite colours and paint frames, so it must run before the
    // checks.
    receiver.netPostReplicate();
    EXPECT_EQ(receiver.hullSprite.color, 0xff102030u);
    EXPECT_EQ(receiver.cockpitSprite.color, 0xff405060u);
    EXPECT_EQ(receiver.fuselagePaintSprite.color, 0x80a0b0c0u);
    EXPECT_EQ(receiver.podsPaintSprite.color, 0x81000000u);
    EXPECT_EQ(receiver.wingPaintSprite.color, 0x82000000u);
    EXPECT_EQ(receiver.specularSprite.color, 0x40ffffffu);
    EXPECT_EQ(receiver.specularSprite2.color, 0x41ffffffu);
    // The exhaust alpha 0xfe halves to 0x7f, while flame A keeps the full value.
    EXPECT_EQ(receiver.sideFlame1.color, 0x7f0000ffu);
    EXPECT_EQ(receiver.sideFlame2.color, 0x7f0000ffu);
    EXPECT_EQ(receiver.exhaust.flameA.color, 0xfe0000ffu);
    EXPECT_EQ(receiver.exhaust.flameB.color, 0xff00ff00u);
    EXPECT_EQ(receiver.fuselagePaintFrames, rig.frames(L"spaceshipClassicPaintjobFuselageB"));
    EXPECT_EQ(receiver.podsPaintFrames, rig.frames(L"spaceshipClassicPaintjobPodsC"));
    EXPECT_EQ(receiver.wingPaintFrames, rig.frames(L"spaceshipClassicPaintjobWingD"));

    // A peer's numbers outside the table, or a state cut short, give no layer and no crash.
    Packet hostile(PACKET_NETWORK);
    sender.setPaintJobs(99, -7, 1 << 30);
    sender.netSerializeState(hostile);
    hostile.rewindToRead();
    // Ends the packet three short of what was written, so the read runs out before the state is
    // complete.
    hostile.length = hostile.usedLength() - 3;
    receiver.netSerializeState(hostile);
    // Run even after the failed read. The receiver still holds the layers of the first packet, so
    // the null frames below prove they were dropped, not merely never set.
    receiver.netPostReplicate();
    EXPECT_TRUE(hostile.hasError());
    EXPECT_EQ(receiver.fuselagePaintFrames, nullptr);
    EXPECT_EQ(receiver.podsPaintFrames, nullptr);
    EXPECT_EQ(receiver.wingPaintFrames, nullptr);
}
