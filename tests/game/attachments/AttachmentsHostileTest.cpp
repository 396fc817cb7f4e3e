// What a server may send about the attachments: each class spawned bare (no
// construct call, no owner), copied to a client that joins later, ticked
// and drawn there; records for objects without an owner. Nothing crashes,
// an ownerless super weapon launches nothing, an ownerless ring still times
// out where it is, and a spin shield with orbit radius 0 stays straight.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/Stats.h"
#include "engine/net/NetRole.h"
#include "fx/BendingQuad.h"
#include "game/attachments/AddonRing.h"
#include "game/attachments/AddonRingRPCs.h"
#include "game/attachments/SpinShield.h"
#include "game/attachments/SpinShieldRPCs.h"
#include "game/attachments/SuperMissile.h"
#include "game/attachments/SuperWeaponDefault.h"
#include "game/attachments/SuperWeaponDefaultRPCs.h"
#include "game/attachments/SuperWeaponRPCs.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/vocabulary/PlayLayer.h"
#include "AttachmentGame.h"

TEST(AttachmentsHostile, BareObjectsAreCopiedTickedAndDrawn) {
    AttachmentGame game;
    const wchar_t* names[] = {L"AddonRing", L"AddonPanShield", L"SpinShield", L"SuperWeaponDefault", L"SuperMine",
                              L"SuperMissile"};
    std::vector<int32_t> uids;
    game.onServer([&] {
        for (const wchar_t* name : names) {
            OqaBase* made = AttachmentGame::makeByName(name);
            ASSERT_NE(made, nullptr);
            // Away from the middle, where a bare missile would go off at once.
            createInOrder(made, AttachmentGame::layer(game.server, LAYER_SPARE), std::function<void()>([] {}),
                          std::function<void()>([&] { GameObjectSetPositionRPC::send(static_cast<GameObject*>(made),
                                                                                     Vector(300, 200, 0)); }));
            uids.push_back(made->objectUID);
        }
    });
    game.frame(2);
    GameClient* late = game.joinLateClient();
    ASSERT_NE(late, nullptr);
    for (NetRole* role : {static_cast<NetRole*>(game.client), static_cast<NetRole*>(late)}) {
        for (int32_t uid : uids) {
            // The bare mine has gone off meanwhile, everywhere.
            auto* copy = dynamic_cast<GameObject*>(role->lookupObject(uid));
            ASSERT_EQ(copy != nullptr, game.server->lookupObject(uid) != nullptr) << uid;
            if (!copy) continue;
            RolePair::as(role, [&] {
                for (int i = 0; i < 3; ++i) copy->tick(1.0 + i, 0.02);
                copy->render();
            });
        }
    }
    game.frame(5);
    // Only the mine has gone: joining took more than its second.
    int left = 0;
    for (int32_t uid : uids) left += game.server->lookupObject(uid) ? 1 : 0;
    EXPECT_EQ(left, 5);
    EXPECT_EQ(game.client->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(late->exitReason, NetRole::EXIT_NONE);
}

TEST(AttachmentsHostile, AnOwnerlessSuperWeaponLaunchesNothing) {
    AttachmentGame game;
    SuperWeaponDefault* bare = nullptr;
    game.onServer([&] {
        bare = createInOrder<SuperWeaponDefault>(new SuperWeaponDefault(), AttachmentGame::layer(game.server, LAYER_SPARE),
                                                 [](SuperWeaponDefault*) {});
    });
    game.frame(2);
    game.serverDoes([&] {
        SuperWeaponFireRPC::send(bare, Vector(10, 10, 0), 0.0f);
        SuperWeaponDefaultFireRPC::send(bare, Vector(10, 10, 0), 0.0f);
    });
    for (NetRole* role : {static_cast<NetRole*>(game.server), static_cast<NetRole*>(game.client)}) {
        EXPECT_EQ(AttachmentGame::first<SuperMissile>(role, LAYER_PLAYER_BULLETS), nullptr);
        EXPECT_EQ(GameRig::controllerOf(role)->getWaveStats().missilesUsed.get(), 0);
    }
    EXPECT_EQ(game.client->exitReason, NetRole::EXIT_NONE);
}

TEST(AttachmentsHostile, OwnerlessAddOnsKeepTheirPlace) {
    AttachmentGame game;
    AddonRing* ring = nullptr;
    SpinShield* spin = nullptr;
    game.onServer([&] {
        OqaBase* spare = AttachmentGame::layer(game.server, LAYER_SPARE);
        ring = createInOrder<AddonRing>(new AddonRing(), spare,
                                        [](AddonRing* r) { AddonRingConstructRPC::send(r, nullptr, 0.5); });
        spin = createInOrder<SpinShield>(new SpinShield(), spare, [](SpinShield* s) {
            SpinShieldConstructRPC::send(s, nullptr, 0.0f, 2.0f, 0.0f);
        });
    });
    const int32_t ringUID = ring->objectUID;
    game.frame(2);
    SpinShield* twin = game.twinOnClient(spin);
    ASSERT_NE(twin, nullptr);
    for (SpinShield* s : {spin, twin}) {
        // Radius 0: no bend, and no ship to circle.
        ASSERT_NE(s->strip(), nullptr);
        EXPECT_EQ(s->strip()->bendAngle, 0.0f);
        EXPECT_EQ(s->position, Vector(0, 0, 0));
        EXPECT_GT(s->orbitAngle, 0.0f);
    }
    // The ring times out all the same.
    game.frame(30);
    EXPECT_EQ(game.server->lookupObject(ringUID), nullptr);
    EXPECT_EQ(game.client->lookupObject(ringUID), nullptr);
    EXPECT_EQ(game.client->exitReason, NetRole::EXIT_NONE);
}
