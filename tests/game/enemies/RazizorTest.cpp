// The chicken's look (body frames, grey tint, underwear, faces), its head,
// its knock-back and the armoured chicken's aim.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "ChickenRig.h"
#include "app/ProfileData.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/enemies/RazizorMetal.h"
#include "game/framework/PlayerInfo.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletBolt4.h"
#include "game/session/MyRootObject.h"
#include "game/framework/GameObject.h"
#include "game/projectiles/Bullet.h"
#include "support/ExpectFatal.h"

namespace {

// Checks the chicken's look, head and knock-back and the armoured chicken's shots on two levels.
// Pure rules are tried through static helpers or on a bare engine, while the rig tests send calls
// on the server, step the game so that they arrive, and then compare the server's object with its
// twin on the client. Expected pictures are looked up by name in the current engine's resource
// manager, so this helper needs a running rig; it gives null when the resource found is not a
// texture.
Texture* stubFrames(const wchar_t* name) {
    return dynamic_cast<Texture*>(OQA->pResourceManager->find(name, true));
}

}  // namespace

TEST(Razizor, BodyFramesWrapIntoTheTexture) {
    struct Case {
        int32_t frame;
        int32_t count;
        int32_t shown;
    };
    // The result is the remainder brought up into 0 to count - 1. In C++ -17 % 16 is -1, and
    // adding 16 gives 15; INT_MIN % 3 is -2, which becomes 1, while INT_MIN is a multiple of 16
    // and gives 0.
    const Case cases[] = {
        {-1, 16, 15}, {35, 16, 3}, {0, 16, 0}, {16, 16, 0}, {-16, 16, 0}, {-17, 16, 15},
        // A peer's extremes take one step, not millions of turns.
        {INT_MAX, 16, 15}, {INT_MIN, 16, 0}, {INT_MAX, 3, 1}, {INT_MIN, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(Razizor::wrapFrame(c.frame, c.count), c.shown);
    }
    // On every peer, as the body's skin.
    ChickenRig chickens;
    Razizor* chicken = chickens.make<Razizor>();
    chickens.rig.step(2);
    // These are frames -1, 35 and INT_MAX. On a live chicken the count comes from the texture, so
    // just rows with a count of 16 can be used here.
    for (const Case& c : {cases[0], cases[1], cases[6]}) {
        chickens.rig.onServer([&] { RazizorSetBodySkinRPC::send(chicken, 0, c.frame); });
        chickens.rig.step(2);
        Razizor* twin = chickens.rig.twinOnClient(chicken);
        for (Razizor* r : {chicken, twin}) {
            ASSERT_NE(r->bodyTexture, nullptr);
            EXPECT_EQ(r->bodyTexture, stubFrames(L"razizorBodyZigzag"));
            EXPECT_EQ(r->pSkin, r->bodyTexture->skins[static_cast<size_t>(c.shown)]);
        }
    }
}

TEST(Razizor, BrightnessIsAClampedTruncatedGrey) {
    struct Case {
        float value;
        uint8_t brightness;
        uint32_t colour;
    };
    // The value is clamped to 0 to 1, multiplied by 255 and cut off, not rounded: 0.5 gives 127.5
    // and so 127, which is 0x7f. That byte fills red, green and blue alike under a full alpha.
    const Case cases[] = {
        {1.7f, 255, 0xffffffffu}, {-0.3f, 0, 0xff000000u}, {0.5f, 127, 0xff7f7f7fu}, {1.0f, 255, 0xffffffffu}};
    ChickenRig chickens;
    Razizor* chicken = chickens.make<Razizor>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // One chicken goes through all the rows, so each value has to replace the one before it
        // and must not be multiplied into it.
        chickens.rig.onServer([&] { RazizorSetBrightnessRPC::send(chicken, c.value); });
        chickens.rig.step(2);
        for (Razizor* r : {chicken, chickens.rig.twinOnClient(chicken)}) {
            EXPECT_EQ(r->brightness, c.brightness);
            EXPECT_EQ(r->color, c.colour);
        }
    }
}

TEST(Razizor, BodyAndFacePicturesByStyle) {
    struct Case {
        int32_t bodyStyle;
        bool bUnderwear;
        int32_t faceStyle;
        const wchar_t* body;
        const wchar_t* face;
    };
    // The underwear setting changes the picture of body style 0 alone; the rows with styles 1 and
    // 2 switch it on and still expect their own pictures.
    const Case cases[] = {
        {0, false, 0, L"razizorBodyZigzag", L"razizorFace"},
        {0, true, 1, L"razizorBodyUnderwear", L"razizorFacePilotHelmet"},
        {1, true, 2, L"razizorBodyPilot", L"razizorFaceDiveHelmet"},
        {2, true, 3, L"razizorBodyMetal", L"razizorFaceElmo"},
        // An unknown face keeps the face it has.
        {2, false, 7, L"razizorBodyMetal", L"razizorFace"},
    };
    for (const Case& c : cases) {
        // Body style in the tens and face style in the units: 27 is body 2 with face 7.
        SCOPED_TRACE(c.bodyStyle * 10 + c.faceStyle);
        ChickenRig chickens;
        // Set on both peers before the chicken is made, because each of them picks the body
        // picture itself from its own game's copy of the setting.
        for (NetRole* role : {static_cast<NetRole*>(chickens.rig.server), static_cast<NetRole*>(chickens.rig.client)})
            GameRig::controllerOf(role)->setUnlockable(UNLOCKABLEUNDERWEAR, c.bUnderwear);
        Razizor* chicken = chickens.make<Razizor>([&](Razizor* r) {
            RazizorSetBodySkinRPC::send(r, c.bodyStyle, 0);
            RazizorSetFaceSkinRPC::send(r, c.faceStyle);
        });
        chickens.rig.step(3);
        for (Razizor* r : {chicken, chickens.rig.twinOnClient(chicken)}) {
            EXPECT_EQ(r->bodyTexture, stubFrames(c.body));
            EXPECT_EQ(r->faceTexture, stubFrames(c.face));
        }
        // The copy the game took decides, not the profile's later unlock.
        chickens.rig.profile().unlockableOn[UNLOCKABLEUNDERWEAR] = !c.bUnderwear;
        // The style is sent again, with another frame, to make both peers choose the picture anew.
        // If they read the profile now, the first row would switch to the underwear picture.
        chickens.rig.onServer([&] { RazizorSetBodySkinRPC::send(chicken, c.bodyStyle, 1); });
        chickens.rig.step(2);
        EXPECT_EQ(chickens.rig.twinOnClient(chicken)->bodyTexture, stubFrames(c.body));
    }
}

TEST(Razizor, UnknownBodyStyleIsFatalInTheProgramsOwnCode) {
    Oqa engine{Oqa::BareTag{}};
    Razizor chicken;
    // The known styles are 0 to 2, so 3 and -1 are the nearest wrong values on either side.
    EXPECT_FATAL(RazizorSetBodySkinRPC::send(&chicken, 3, 0), "Unknown body skin\\.");
    EXPECT_FATAL(RazizorSetBodySkinRPC::send(&chicken, -1, 0), "Unknown body skin\\.");
}

TEST(Razizor, HeadDecisionsByLookMode) {
    // On a bare engine: no role (the client part runs), no player.
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        int32_t mode;
        double next;
        float head;
    };
    // The times follow from the tick at 1.0: another try after 0.25 gives 1.25, and looking ahead
    // waits 10 seconds and gives 11.0. For the unknown mode the time stays at its initial 0.
    const Case cases[] = {
        // Without a player: the head stays, another try in 0.25 s.
        {Razizor::LOOK_AT_PLAYER, 1.25, 1.0f},
        // Ahead: straight down.
        {Razizor::LOOK_AHEAD, 11.0, 4.712389f},
        // Another mode: nothing.
        {5, 0.0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Razizor chicken;
        chicken.minFireSeparation = 0.0;
        chicken.lookMode = c.mode;
        // A start value that is none of the targets tells a head that stayed from one that was
        // turned.
        chicken.headAngle.setValue(1.0f);
        chicken.tick(1.0, 0.02);
        EXPECT_DOUBLE_EQ(chicken.nextLookTime, c.next);
        EXPECT_NEAR(chicken.headAngle.value, c.head, 1e-5f);
        // Not before the time comes.
        const double next = chicken.nextLookTime;
        // 1.1 lies before both 1.25 and 11.0, so neither mode may decide again. The unknown mode's
        // time has long passed, yet it must still be left alone.
        chicken.tick(1.1, 0.02);
        EXPECT_DOUBLE_EQ(chicken.nextLookTime, next);
    }
    // Random glances: 0.5 to 2 s apart.
    Razizor glancer;
    glancer.minFireSeparation = 0.0;
    glancer.lookMode = Razizor::LOOK_AROUND;
    // Jumping just past the next time makes every tick one that decides, so the 199 seconds hold
    // about a hundred draws or more. The loop ends because each decision moves nextLookTime
    // forward.
    for (double t = 1.0; t < 200.0; t = glancer.nextLookTime + 0.001) {
        glancer.tick(t, 0.02);
        EXPECT_GE(glancer.nextLookTime, t + 0.5);
        EXPECT_LE(glancer.nextLookTime, t + 2.0);
    }
}

TEST(Razizor, FaceFramesGoRoundFromAngleZero) {
    struct Case {
        float head;
        int32_t count;
        int32_t frame;
    };
    // The angle is brought into one full turn, scaled to the frame count and rounded down: 1.0 * 8
    // / 6.2832 is 1.27 and gives 1, and -0.01 becomes 6.273, which gives 7.99 and so 7. A full
    // turn must come back to 0, as 8 would lie past the last frame.
    const Case cases[] = {
        {0.0f, 8, 0},        {1.0f, 8, 1},  {-1.5707964f, 8, 6}, {4.712389f, 8, 6}, {-0.01f, 8, 7},
        {6.2831855f, 8, 0},  {7.0f, 16, 1}, {-7.0f, 16, 14},     {3.1415927f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        EXPECT_EQ(Razizor::faceFrameFor(c.head, c.count), c.frame);
    }
}

TEST(Razizor, KnockBackByWhatHitIt) {
    enum Attacker { NONE, PLAIN_OBJECT, BULLET };
    struct Case {
        const char* name;
        Attacker attacker;
        float factor;
        bool bDead;
        float push;
    };
    // A push is 8 units, multiplied by the impact factor when a bullet made the hit: 8 * 2.5 = 20.
    // Other objects and a missing attacker give the plain 8, and a lethal hit gives no push.
    const Case cases[] = {
        {"bullet", BULLET, 1.0f, false, 8.0f},
        {"bullet of impact factor 2.5", BULLET, 2.5f, false, 20.0f},
        {"not a bullet", PLAIN_OBJECT, 2.5f, false, 8.0f},
        {"nothing", NONE, 1.0f, false, 8.0f},
        {"lethal", BULLET, 1.0f, true, 0.0f},
    };
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Razizor chicken;
        chicken.position = Vector(100.0f, 50.0f, 0.0f);
        Bullet bullet;
        // Set even when the bullet is not the attacker handed in, which leaves the other rows
        // unaffected.
        bullet.knockbackFactor = c.factor;
        GameObject plain;
        GameObject* attacker = c.attacker == BULLET ? &bullet : c.attacker == PLAIN_OBJECT ? &plain : nullptr;
        // Hit from straight below: pushed up.
        chicken.local_onDamageTaken(nullptr, attacker, c.bDead, Vector(100.0f, 20.0f, 0.0f));
        EXPECT_NEAR(chicken.knockBack.value.x, 0.0f, 1e-5f);
        // The hit point is 30 units away, but that distance does not count; it gives the direction
        // alone.
        EXPECT_NEAR(chicken.knockBack.value.y, c.push, 1e-5f);
        // Back in a quarter second.
        chicken.knockBack.tick(0.0, 0.125);
        // Half of the time leaves a quarter of the push, 8 to 2 or 20 to 5, so it falls faster at
        // first than at an even rate.
        if (!c.bDead) {
            EXPECT_NEAR(chicken.knockBack.value.y, c.push * 0.25f, 1e-4f);
        }
        chicken.knockBack.tick(0.0, 0.125);
        EXPECT_NEAR(chicken.knockBack.value.y, 0.0f, 1e-5f);
    }
}

TEST(RazizorMetal, AimsWithinAnEighthTurnOfDown) {
    struct Case {
        Vector towards;
        float angle;
    };
    const float down = 3.0f * 3.1415927f / 2.0f;
    // The limit is pi / 8, about 0.3927, to either side of down. A target at (10, -100) is 0.0997
    // off and is hit exactly; the wider ones stop at the limit. Even a target above gets the limit
    // on its own side: -10 in x turns the aim to the left, which is minus.
    const Case cases[] = {
        {Vector(0.0f, -100.0f), down},
        {Vector(10.0f, -100.0f), down + std::atan2(10.0f, 100.0f)},
        {Vector(1000.0f, -10.0f), down + 0.3926991f},
        {Vector(-1000.0f, 0.0f), down - 0.3926991f},
        {Vector(-10.0f, 200.0f), down - 0.3926991f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.towards.x);
        EXPECT_NEAR(RazizorMetal::aimAngle(down, c.towards), c.angle, 1e-5f);
    }
}

TEST(RazizorMetal, FiresABoltTowardsAShipFromTheServer) {
    struct Case {
        const char* name;
        // The chicken's place from the ship.
        Vector offset;
        float heading;
    };
    const float down = 4.712389f;
    // The offset runs from ship to chicken, so the aim goes the other way: a chicken far to the
    // right shoots left, which is down minus the limit.
    const Case cases[] = {
        {"straight above", Vector(0.0f, 200.0f), down},
        {"far to the right", Vector(1000.0f, 10.0f), down - 0.3926991f},
        {"far to the left", Vector(-1000.0f, 10.0f), down + 0.3926991f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChickenRig chickens;
        PlayerInfo* player = nullptr;
        chickens.rig.onServer([&] { player = chickens.rig.serverRoot()->findSoloPlayerInfo(); });
        ASSERT_NE(player, nullptr);
        PlayerObject* ship = player->pPlayerObject.get();
        ASSERT_NE(ship, nullptr);
        const Vector from = ship->position + c.offset;
        RazizorMetal* metal = chickens.make<RazizorMetal>();
        chickens.rig.step(2);
        BulletBolt4* bolt = nullptr;
        chickens.rig.onServer([&] {
            // The shot starts from the place passed in this call, which is why the position checks
            // below measure from it and not from the chicken's own position.
            EnemyAttackRPC::send(metal, from, 0);
            OqaBase* layer = chickens.serverLayer(LAYER_ENEMY_BULLETS);
            // New objects go to the end of the layer, so the last child is the bolt just fired. It
            // is read in the same server call, before a tick can remove it.
            bolt = layer->lastChild ? dynamic_cast<BulletBolt4*>(static_cast<OqaBase*>(layer->lastChild)) : nullptr;
        });
        ASSERT_NE(bolt, nullptr);
        // The heading travels as a half float.
        EXPECT_NEAR(bolt->heading, c.heading, 4e-3f);
        EXPECT_EQ(bolt->speed, 128.0f);
        EXPECT_EQ(bolt->scale.x, 0.75f);
        EXPECT_EQ(bolt->color, 0xffff00ffu);
        // 10 units from the chicken towards the ship, whatever the heading.
        const Vector towards = normalizeVector(ship->position - from);
        EXPECT_NEAR(bolt->position.x, from.x + towards.x * 10.0f, 0.5f);
        EXPECT_NEAR(bolt->position.y, from.y + towards.y * 10.0f, 0.5f);
        // The bolt reaches the client as a new object (one fired from off
        // screen is gone again at the server's next tick).
        const int32_t uid = bolt->objectUID;
        // Taken before the step together with the UID, since the bolt's pointer must not be used
        // once the server may have removed it.
        const float heading = bolt->heading;
        chickens.rig.step(1);
        if (c.offset.x == 0.0f) {
            BulletBolt4* twin = GameRig::twin<BulletBolt4>(chickens.rig.client, uid);
            ASSERT_NE(twin, nullptr);
            // Equal to the bit, because the server's bolt already holds the rounded heading.
            EXPECT_EQ(twin->heading, heading);
        }
    }
}

TEST(RazizorMetal, NoBoltWithoutPlayers) {
    GameRig::Setup alone = fullGame();
    alone.joinFrames = 0;
    ChickenRig chickens(alone);
    RazizorMetal* metal = nullptr;
    chickens.rig.onServer([&] {
        // Making the chicken and ordering the attack share one server call, so no player can join
        // in between and give it something to aim at.
        metal = createInOrder<RazizorMetal>(new RazizorMetal(), chickens.serverLayer(LAYER_ENEMIES),
                                            [](RazizorMetal* r) { RazizorConstructRPC::send(r); });
        EnemyAttackRPC::send(metal, Vector(0.0f, 100.0f), 0);
    });
    EXPECT_EQ(chickens.serverLayer(LAYER_ENEMY_BULLETS)->firstChild, nullptr);
}
