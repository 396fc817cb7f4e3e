// The cave plant's fruit: its flight, sink, sway and shrink over one to
// three seconds, its colour, its small touch radius and its collection.
#include "game/collectibles/CollectiblePlantFruit.h"

#include <gtest/gtest.h>

#include "PickupRig.h"
#include "app/Stats.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/collectibles/CollectiblePlantFruitRPCs.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"

// The motion is tested by calling place() with an elapsed time on a bare fruit, with no frames
// stepped, so each row is an exact point on the curve. The other tests make the fruit on the
// server through construct() and step the rig, then compare both peers, measure its lifetime,
// probe findCollector() at chosen distances and let a ship take it. In the rows here the flight
// fills the first second whatever the duration, the sink is 64 units per second, and the shrink
// takes the last 15 percent of life.
TEST(CollectiblePlantFruit, FlightSinkSwayAndShrink) {
    struct Case {
        const char* name;
        double duration, seconds;
        float x, y, size;
    };
    // From (0, 0) towards (100, 0); the sway's cosine held at 1, so it is
    // 16 x the share of life passed.
    const Case cases[] = {
        {"1 s: half way", 1.0, 0.5, 83.0f, -32.0f, 1.0f},
        {"1 s: at the end of the flight as it vanishes", 1.0, 1.0, 116.0f, -64.0f, 0.0f},
        {"3 s: flight over, full size", 3.0, 1.0, 105.33333f, -64.0f, 1.0f},
        {"3 s: starts to shrink at 2.55 s", 3.0, 2.55, 113.6f, -163.2f, 1.0f},
        {"3 s: half way through the shrink", 3.0, 2.775, 114.8f, -177.6f, 0.5f},
        {"3 s: gone at the end", 3.0, 3.0, 116.0f, -192.0f, 0.0f},
    };
    PickupRig p;
    p.rig.addDataSetStubs(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Construct() is not called, so the random sway fields keep their initial values and the
        // results can be predicted.
        CollectiblePlantFruit fruit;
        fruit.end = Vector(100, 0, 0);
        fruit.duration = c.duration;
        fruit.place(c.seconds);
        // At 0.5 s of a 1 s life the flight has covered 75 of its 100 units, since it starts fast
        // and slows down, and the sway adds 16 x 0.5 = 8, giving 83.
        EXPECT_NEAR(fruit.position.x, c.x, 1e-3f);
        EXPECT_NEAR(fruit.position.y, c.y, 1e-3f);
        // For 3 s the shrink begins at 2.55 s and lasts 0.45 s, so at 2.775 s the size is 0.225 /
        // 0.45 = 0.5.
        EXPECT_NEAR(fruit.scale.x, c.size, 1e-4f);
        EXPECT_NEAR(fruit.scale.y, c.size, 1e-4f);
        EXPECT_EQ(fruit.scale.z, 1.0f);
    }
}

TEST(CollectiblePlantFruit, ConstructedAlikeAndGoneWhenItsTimeIsUp) {
    PickupRig p;
    p.rig.addDataSetStubs(8);
    // Bytes a, b, c, d from the lowest.
    CollectiblePlantFruit* fruit = p.make<CollectiblePlantFruit>(
        [](CollectiblePlantFruit* f) { f->construct(0x44332211u, Vector(-40, 60), 1.5707964f, 100.0f); });
    p.rig.step(1);
    CollectiblePlantFruit* copy = p.rig.twinOnClient(fruit);
    ASSERT_NE(copy, nullptr);
    for (CollectiblePlantFruit* f : {fruit, copy}) {
        // The lowest and the third byte change places: 0x44332211 becomes 0x44112233, with the top
        // byte and the second one kept.
        EXPECT_EQ(f->color, 0x44112233u);
        EXPECT_EQ(f->points, 5000);
        EXPECT_EQ(f->collisionSensitivity, 0.25f);
        EXPECT_EQ(f->start, Vector(-40, 60, 0));
        // The angle travels as a half: 1.5703125.
        EXPECT_NEAR(f->end.x, -39.95162f, 1e-4f);
        // The end is the start plus 100 units along the angle. The rounded angle has a cosine of
        // about 0.00048, which moves x by 0.048 from -40; the tolerance is tight enough to tell
        // this from an unrounded angle.
        EXPECT_NEAR(f->end.y, 160.0f, 1e-4f);
        EXPECT_GE(f->duration, 1.0);
        EXPECT_LT(f->duration, 3.0);
        EXPECT_GE(f->swayFrequency, 2.0);
        EXPECT_LT(f->swayFrequency, 4.0);
        EXPECT_GE(f->swayPhase, 0.0);
        EXPECT_LT(f->swayPhase, 6.2831855);
    }
    // These three are random, yet must match exactly, or the fruit would follow a different path
    // on each peer.
    EXPECT_EQ(copy->duration, fruit->duration);
    EXPECT_EQ(copy->swayFrequency, fruit->swayFrequency);
    EXPECT_EQ(copy->swayPhase, fruit->swayPhase);
    // It lives its duration on both peers, then the server removes it.
    const int uid = fruit->objectUID;
    // Copied now because the fruit is deleted inside the loop below, after which its pointer must
    // not be read; the loop therefore searches by id.
    const double duration = fruit->duration;
    // Starts at 1 for the step already made above. The limit of 200 frames is 4 s, longer than the
    // longest life of 3 s.
    int frames = 1;
    while (GameRig::twin<CollectiblePlantFruit>(p.rig.server, uid) && frames < 200) {
        p.rig.step(1);
        ++frames;
    }
    // The life can end between two frames, so the count may be off by one frame of 0.02 s.
    EXPECT_NEAR(frames * GameRig::FRAME, duration, 0.021);
    p.rig.step(2);
    EXPECT_EQ(PickupRig::countPickups(p.rig.client), 0);
}

TEST(CollectiblePlantFruit, ATouchRadiusOfAQuarterOfItsSize) {
    PickupRig p;
    p.rig.addDataSetStubs(8);
    PlayerInfo* ann = p.addPlayer(0);
    ProbeShip* ship = p.addShip(ann, 0, 0, 10);
    p.rig.step(1);
    CollectiblePlantFruit* fruit = p.make<CollectiblePlantFruit>(
        [](CollectiblePlantFruit* f) { f->construct(0xffffffffu, Vector(0, 0), 0.0f, 50.0f); });
    // With bounds close to zero the gaps below would all be nearly the same distance and the cases
    // would prove nothing.
    ASSERT_GT(fruit->boundsRadius, 1.0f);
    // The touch radius grows with the zoom, so it is held at 1 to keep the gaps in plain bounding
    // radii.
    p.gc->getView().setZoomNow(1.0f);
    struct Case {
        float gap;
        bool bTaken;
    };
    // gap: the distance beyond the circle's own 10, in bounding radii.
    const Case cases[] = {{0.24f, true}, {0.26f, false}, {0.74f, false}};
    // The limit is 10 + 0.25 x the bounding radius. The 0.74 case would still be taken with the
    // 0.75 share that an ordinary pick-up uses.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        p.rig.onServer([&] {
            fruit->position = Vector(10.0f + c.gap * fruit->boundsRadius, 0, 0);
            EXPECT_EQ(fruit->findCollector() == ship->circle(), c.bTaken);
        });
    }
}

TEST(CollectiblePlantFruit, CollectedForItsPointsAndSound) {
    PickupRig p;
    p.rig.addDataSetStubs(8);
    PlayerInfo* ann = p.addPlayer(0);
    // The flight ends 60 units away, no further than this radius, so the fruit is within reach
    // from its first frame.
    p.addShip(ann, 0, 0, 60.0f);
    p.rig.step(1);
    Sound* sound = p.rig.addSound(L"plantCollect");
    p.make<CollectiblePlantFruit>(
        [](CollectiblePlantFruit* f) { f->construct(0xff0000ffu, Vector(0, 0), 0.5f, 60.0f); });
    p.rig.step(3);
    for (NetRole* role : {static_cast<NetRole*>(p.rig.server), static_cast<NetRole*>(p.rig.client)}) {
        EXPECT_EQ(GameRig::twin<PlayerInfo>(role, ann->objectUID)->score, 5000);
        EXPECT_EQ(PickupRig::countPickups(role), 0);
        // No statistic counts fruit.
        EXPECT_EQ(GameRig::controllerOf(role)->getWaveStats().powerupsCollected.get(), 0);
    }
    EXPECT_EQ(p.rig.soundStarts(sound), 1);
}
